#include "core/app/fenetreaide.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

// The guide lives in a static library: register it before use.
static void chargeGuide()
{
    static const bool fait = [] {
        Q_INIT_RESOURCE(aide);
        return true;
    }();
    (void)fait;
}

CFenetreAide::CFenetreAide(QWidget* parent) : QWidget(parent, Qt::Window)
{
    chargeGuide();
    setObjectName(QStringLiteral("CFenetreAide"));
    setWindowTitle(QStringLiteral("Aide de Tonnelix"));

    auto* gauche = new QWidget(this);
    auto* titre = new QLabel(QStringLiteral("&Sommaire"), gauche);
    m_Sommaire = new QListWidget(gauche);
    m_Sommaire->setObjectName(QStringLiteral("m_Sommaire"));
    titre->setBuddy(m_Sommaire);
    auto* colonne = new QVBoxLayout(gauche);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(titre);
    colonne->addWidget(m_Sommaire);

    m_Texte = new QTextBrowser(this);
    m_Texte->setObjectName(QStringLiteral("m_Texte"));
    m_Texte->setAccessibleName(QStringLiteral("Guide de Tonnelix"));
    m_Texte->setOpenExternalLinks(true);
    m_Texte->setSource(QUrl(QStringLiteral("qrc:/aide/guide.html")));

    auto* partage = new QSplitter(this);
    partage->addWidget(gauche);
    partage->addWidget(m_Texte);
    partage->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(partage);

    rempliSommaire();
    // The contents show their longest line whole; made narrower by hand,
    // their lines wrap rather than hide behind a scroll bar.
    m_Sommaire->setWordWrap(true);
    m_Sommaire->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int largeurSommaire = m_Sommaire->sizeHintForColumn(0) + 2 * m_Sommaire->frameWidth()
        + m_Sommaire->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_Sommaire) + 8;
    partage->setSizes({largeurSommaire, 560});
    resize(largeurSommaire + 560 + 2 * layout->contentsMargins().left() + partage->handleWidth(), 600);
    connect(m_Sommaire, &QListWidget::currentRowChanged, this, &CFenetreAide::AfficheRubrique);
    // Escape closes the guide, as it closes the program's dialogs.
    auto* fermer = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    fermer->setObjectName(QStringLiteral("Fermer"));
    connect(fermer, &QShortcut::activated, this, &QWidget::close);
}

void CFenetreAide::setVisible(bool visible)
{
    if (visible && !isVisible())
        placeSurLeCadre();
    QWidget::setVisible(visible);
}

void CFenetreAide::placeSurLeCadre()
{
    // Over the middle of the main frame, whole on its screen.
    QWidget* cadre = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* ecran = cadre ? cadre->screen() : screen();
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect();
    // The window's frame is known once it has been shown.
    const QSize bord = frameGeometry().size() - size();
    if (dispo.isValid())
        resize(size().boundedTo(dispo.size() - bord));
    QRect r(QPoint(), size() + bord);
    r.moveCenter(cadre ? cadre->frameGeometry().center() : dispo.center());
    if (dispo.isValid()) {
        r.moveLeft(qBound(dispo.left(), r.left(), dispo.right() + 1 - r.width()));
        r.moveTop(qBound(dispo.top(), r.top(), dispo.bottom() + 1 - r.height()));
    }
    move(r.topLeft());
}

void CFenetreAide::rempliSommaire()
{
    // One line per title of the guide, in its order.
    for (QTextBlock b = m_Texte->document()->begin(); b.isValid(); b = b.next()) {
        const int niveau = b.blockFormat().headingLevel();
        if (niveau < 1 || niveau > 2)
            continue;
        auto* ligne = new QListWidgetItem(b.text().trimmed(), m_Sommaire);
        ligne->setData(Qt::UserRole, b.blockNumber());
    }
}

void CFenetreAide::AfficheRubrique(int ligne)
{
    const QListWidgetItem* item = m_Sommaire->item(ligne);
    if (!item)
        return;
    const QTextBlock bloc = m_Texte->document()->findBlockByNumber(item->data(Qt::UserRole).toInt());
    if (!bloc.isValid())
        return;
    // The title at the top of the page.
    m_Texte->setTextCursor(QTextCursor(bloc));
    const qreal haut = m_Texte->document()->documentLayout()->blockBoundingRect(bloc).top();
    m_Texte->verticalScrollBar()->setValue(int(haut));
}
