#include "core/app/splashwnd.h"

#include "core/app/version.h"
#include "core/services/trace.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QTimerEvent>

namespace {
bool g_splashActive = false;
CSplashWnd* g_splash = nullptr;

// A berry with its shine.
void baie(QPainter& p, const QPointF& centre, qreal rayon)
{
    QRadialGradient g(centre + QPointF(-rayon / 3, -rayon / 3), rayon * 1.3);
    g.setColorAt(0, QColor(170, 90, 170));
    g.setColorAt(0.45, QColor(95, 25, 95));
    g.setColorAt(1, QColor(40, 5, 40));
    p.setPen(QPen(QColor(30, 0, 30), 1));
    p.setBrush(g);
    p.drawEllipse(centre, rayon, rayon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(centre + QPointF(-rayon / 2.5, -rayon / 2.5), rayon / 4, rayon / 5);
}

void grappe(QPainter& p)
{
    // The vine leaf and the stem.
    QPainterPath feuille;
    feuille.moveTo(150, 62);
    feuille.cubicTo(175, 30, 215, 35, 222, 52);
    feuille.cubicTo(240, 50, 245, 75, 228, 84);
    feuille.cubicTo(235, 100, 205, 108, 190, 96);
    feuille.cubicTo(175, 100, 155, 88, 150, 62);
    QLinearGradient vert(150, 40, 230, 100);
    vert.setColorAt(0, QColor(110, 160, 50));
    vert.setColorAt(1, QColor(45, 95, 25));
    p.setPen(QPen(QColor(30, 60, 15), 1.5));
    p.setBrush(vert);
    p.drawPath(feuille);
    p.setPen(QPen(QColor(30, 70, 20), 1.2));
    p.drawLine(QPointF(152, 64), QPointF(215, 60));
    p.drawLine(QPointF(185, 62), QPointF(200, 90));
    p.setPen(QPen(QColor(100, 65, 25), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath tige;
    tige.moveTo(120, 40);
    tige.cubicTo(130, 55, 135, 65, 128, 85);
    p.drawPath(tige);

    // Rows of berries narrowing downwards.
    const qreal r = 15;
    const int rangs[] = {5, 6, 5, 5, 4, 3, 2, 1};
    qreal y = 100;
    for (int rang = 0; rang < int(std::size(rangs)); ++rang) {
        const int n = rangs[rang];
        qreal x = 125 - (n - 1) * r + (rang % 2 ? 4 : -4);
        for (int i = 0; i < n; ++i, x += 2 * r)
            baie(p, QPointF(x, y), r);
        y += r * 1.55;
    }
}

void verre(QPainter& p)
{
    // The glass stands in the upper right, above the title.
    p.save();
    p.translate(0, -38);
    // The glow of the candle behind the glass.
    QRadialGradient halo(QPointF(395, 150), 130);
    halo.setColorAt(0, QColor(255, 190, 110, 110));
    halo.setColorAt(1, QColor(255, 190, 110, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(395, 150), 130, 130);

    // Bowl, stem and foot.
    QPainterPath coupe;
    coupe.moveTo(345, 70);
    coupe.cubicTo(335, 140, 350, 190, 395, 198);
    coupe.cubicTo(440, 190, 455, 140, 445, 70);
    coupe.closeSubpath();
    QPainterPath vin;
    vin.moveTo(340.5, 128);
    vin.cubicTo(342, 170, 360, 194, 395, 198);
    vin.cubicTo(430, 194, 448, 170, 449.5, 128);
    vin.closeSubpath();
    QLinearGradient rouge(340, 128, 450, 198);
    rouge.setColorAt(0, QColor(170, 15, 40));
    rouge.setColorAt(1, QColor(70, 0, 15));
    p.setBrush(rouge);
    p.drawPath(vin);
    p.setBrush(QColor(255, 255, 255, 25));
    p.setPen(QPen(QColor(235, 235, 245, 200), 2));
    p.drawPath(coupe);
    p.setPen(QPen(QColor(230, 60, 80), 1.5));
    p.drawLine(QPointF(341, 128), QPointF(449, 128));
    p.setPen(QPen(QColor(235, 235, 245, 200), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(395, 199), QPointF(395, 262));
    p.setPen(QPen(QColor(235, 235, 245, 200), 2));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QRectF(355, 258, 80, 14));
    // A light stroke on the bowl.
    p.setPen(QPen(QColor(255, 255, 255, 150), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath reflet;
    reflet.moveTo(356, 85);
    reflet.cubicTo(352, 120, 356, 150, 366, 170);
    p.drawPath(reflet);
    p.restore();
}

} // namespace

// The splash shows before its owner, the frame: a window manager then takes
// it for a window of its own, and puts the frame over it as soon as the
// frame shows. It asks to stay above the other windows for its short life.
// Keys stay with the main window: the splash never takes the keyboard, and
// only hears of them through the application's filter.
CSplashWnd::CSplashWnd(QWidget* parent, const QPixmap& image)
    : QWidget(parent,
              Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_image(image)
{
    setObjectName(QStringLiteral("CSplashWnd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    setFixedSize(m_image.deviceIndependentSize().toSize());
    // Centred on the screen of the window that owns it.
    QScreen* ecran = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (ecran) {
        QRect r(QPoint(), size());
        r.moveCenter(ecran->availableGeometry().center());
        move(r.topLeft());
    }
    m_timer = startTimer(Delai(), Qt::PreciseTimer); // never earlier than the delay
}

int CSplashWnd::Delai()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TONNELIX_DELAI_SPLASH", &ok);
    return ok && ms > 0 && ms <= 60000 ? ms : DelaiMs;
}

CSplashWnd::~CSplashWnd()
{
    if (g_splash == this)
        g_splash = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool actif) { g_splashActive = actif; }
CSplashWnd* CSplashWnd::Courant() { return g_splash; }

void CSplashWnd::ShowSplashScreen(QWidget* parent)
{
    EcritTrace("Envoi du Splach");
    if (!g_splashActive || g_splash)
        return;
    const QPixmap image = Image();
    if (image.isNull())
        return;
    g_splash = new CSplashWnd(parent, image);
    g_splash->show();
    g_splash->repaint();
}

void CSplashWnd::HideSplashScreen()
{
    CSplashWnd* s = g_splash;
    if (!s)
        return;
    g_splash = nullptr;
    const bool avaitLeClavier = !QApplication::activeWindow() || QApplication::activeWindow() == s;
    s->hide();
    // It may be handling its own timer: it goes once that is over.
    s->deleteLater();
    if (QWidget* principale = s->parentWidget()) {
        principale->update();
        // Where the system let the splash take the keyboard, the main
        // window gets it back.
        if (avaitLeClavier && principale->isVisible())
            principale->activateWindow();
    }
}

bool CSplashWnd::PreTranslateAppMessage(QObject*, QEvent* e)
{
    if (!g_splash)
        return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Keep the key from reaching a shortcut: the press that follows
        // only hides the splash.
        e->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: HideSplashScreen(); return true;
    default: return false;
    }
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_image);
}

void CSplashWnd::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timer) {
        QWidget::timerEvent(e);
        return;
    }
    killTimer(m_timer);
    m_timer = 0;
    if (g_splash == this)
        HideSplashScreen();
}

QFont CSplashWnd::PoliceTitre(int pixels)
{
    QFont police(QStringLiteral("Serif"));
    police.setPixelSize(pixels);
    police.setBold(true);
    police.setItalic(true);
    return police;
}

QPixmap CSplashWnd::Image()
{
    const QSize taille(520, 317);
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(taille * ratio);
    pm.setDevicePixelRatio(ratio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // A cellar at night.
    QLinearGradient fond(0, 0, 0, taille.height());
    fond.setColorAt(0, QColor(70, 12, 28));
    fond.setColorAt(1, QColor(14, 4, 8));
    p.fillRect(QRect(QPoint(), taille), fond);

    grappe(p);
    verre(p);

    // The title and the version.
    p.setFont(PoliceTitre(54));
    p.setPen(QColor(60, 20, 0));
    p.drawText(QRect(232, 226, 280, 64), Qt::AlignCenter, QStringLiteral("Tonnelix"));
    p.setPen(QColor(240, 200, 100));
    p.drawText(QRect(230, 224, 280, 64), Qt::AlignCenter, QStringLiteral("Tonnelix"));
    QFont petit(QStringLiteral("Sans Serif"));
    petit.setPixelSize(14);
    p.setFont(petit);
    p.setPen(QColor(235, 225, 210));
    p.drawText(QRect(230, 285, 280, 20), Qt::AlignCenter,
               QStringLiteral("Version %1").arg(QString::fromLatin1(VersionProgramme)));
    petit.setPixelSize(11);
    p.setFont(petit);
    p.setPen(QColor(190, 160, 150));
    p.drawText(QRect(10, 292, 500, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quenbry Software"));

    // A thin gold frame.
    p.setPen(QPen(QColor(200, 160, 80), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, taille.width() - 2, taille.height() - 2));
    return pm;
}
