#include "core/app/tonnelixapp.h"
#include "core/services/reglages.h"

#include "core/app/mainframe.h"
#include "core/app/splashwnd.h"
#include "core/app/tonnelixview.h"
#include "core/ecran.h"
#include "core/services/profil.h"
#include "core/services/trace.h"
#include "core/services/traduction.h"

#include <QApplication>
#include <QLocale>

CTonnelixApp::CTonnelixApp()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tonnelix"));
    QCoreApplication::setOrganizationName(Profil::Organisation);
}

CTonnelixApp::~CTonnelixApp()
{
    qApp->removeEventFilter(this);
    m_frame.reset();
}

bool CTonnelixApp::AfficheSplash(const QStringList& arguments)
{
    for (const QString& a : arguments.mid(1)) {
        QString s = a;
        while (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('/')))
            s.remove(0, 1);
        if (s.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

bool CTonnelixApp::InitInstance(const QStringList& arguments)
{
    // 1. The splash switch of the command line.
    CSplashWnd::EnableSplashScreen(AfficheSplash(arguments));

    // 2. Numbers and texts in the user's locale; Qt's own buttons in French.
    QLocale::setDefault(QLocale::system());
    Traduction::ChargeQt(this);

    // 3-6. Settings live under "Quenbry Software" / "Tonnelix" (Profil). A
    // file that cannot be read whole is told here, once, before anything
    // reads or writes a value.
    Profil::SignaleLecture(nullptr);

    // 7. The trace switch.
    g_Trace = Profil::LitEntier(Profil::Config, Reglages::Trace, 0) == 1;
    InitTrace(PrefixeTraceDefaut());

    // 8. The document, the frame with its bars and the view, whose first
    // update opens the database and fills the tree.
    if (!m_doc.OnNewDocument())
        return false;
    m_frame = std::make_unique<CMainFrame>();
    if (!m_frame->OnCreate())
        return false;
    qApp->installEventFilter(this);
    m_frame->Vue()->OnInitialUpdate();

    // 9. The frame, maximised. Shown normal, it fills the free area of the
    // screen with room around for its window frame, title bar included: the
    // window manager draws the frame around the place given.
    if (const QRect dispo = Ecran::Disponible(m_frame.get()); dispo.isValid()) {
        QRect normal = dispo - Ecran::Cadre(m_frame.get());
        normal.setSize(normal.size().expandedTo(m_frame->minimumSizeHint()));
        m_frame->setGeometry(normal);
    }
    m_frame->showMaximized();
    return true;
}

bool CTonnelixApp::eventFilter(QObject* cible, QEvent* e)
{
    if (CSplashWnd::PreTranslateAppMessage(cible, e))
        return true;
    return QObject::eventFilter(cible, e);
}
