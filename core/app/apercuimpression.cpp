/*
 * A print preview dialog: each page is an ElementPage item in a QGraphicsScene laid out in printer
 * device units, and when the view paints one it calls back dessine, which draws through the
 * Source. The Source gives the page count (miseEnPage), the drawing of one page (dessinePage) and
 * the printing (imprime). MiseEnPage re-paginates and calls placePages, appliqueZoom and AllerPage
 * in that order. The zoom is stored relative to real paper size, with echelleEcran converting it
 * to view pixels. m_ajuste remembers a fit to width or page, which reajuste reapplies after
 * resizes, orientation changes and page setup.
 */
#include "core/app/apercuimpression.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace {

// Qt's own texts for its preview, so that they read as its dialog's, in
// the language Qt's translation gives them.
QString texteQt(const char* texte) { return QCoreApplication::translate("QPrintPreviewDialog", texte); }

// Qt's own icons for its preview (they come with its print support).
QIcon icone(const char* nom)
{
    const QString base = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-%2.png");
    QIcon i;
    i.addFile(base.arg(QLatin1String(nom), QStringLiteral("24")), QSize(24, 24));
    i.addFile(base.arg(QLatin1String(nom), QStringLiteral("32")), QSize(32, 32));
    return i;
}

// Zoom bounds: 2% to 1600% of real paper size.
constexpr qreal ZoomMin = 0.02;
constexpr qreal ZoomMax = 16;

} // namespace

// One sheet of paper in the scene (device units of the printer): white,
// with a border and a shadow; its page is drawn when the view paints it.
class ElementPage : public QGraphicsItem {
public:
    ElementPage(CApercuImpression* apercu, int page, QSizeF papier, QPointF origine)
        : m_apercu(apercu),
          m_page(page),
          m_papier(papier),
          m_origine(origine)
    {
        // The shadow grows with the sheet, never under 2 units: a sheet 4960 units wide gets a
        // 33-unit shadow. The bounds extend right and down by that amount to cover it.
        const qreal ombre = std::max<qreal>(2, papier.width() / 150);
        m_limites = QRectF(QPointF(0, 0), papier).adjusted(0, 0, ombre, ombre);
    }
    QRectF boundingRect() const override { return m_limites; }
    int Page() const { return m_page; }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF papier(QPointF(0, 0), m_papier);
        // The shadow width is recovered from the bounds rather than stored.
        const qreal ombre = m_limites.width() - papier.width();
        p->fillRect(papier.translated(ombre, ombre), QColor(0, 0, 0, 90));
        p->fillRect(papier, Qt::white);
        p->save();
        p->setClipRect(papier);
        // The Source draws from the printable area's corner, which lies inside the paper by the
        // printer's margins, as it would on the printer.
        p->translate(m_origine);
        m_apercu->dessine(*p, m_page);
        p->restore();
        // A zero-width pen is cosmetic: the border stays one screen pixel at any zoom.
        p->setPen(QPen(Qt::black, 0));
        p->setBrush(Qt::NoBrush);
        p->drawRect(papier);
    }

private:
    CApercuImpression* m_apercu;
    int m_page;
    QSizeF m_papier;
    QPointF m_origine;
    QRectF m_limites;
};

CApercuImpression::CApercuImpression(QPrinter* imprimante, Source source, QWidget* parent)
    : CDialogue(parent),
      m_imprimante(imprimante),
      m_source(std::move(source))
{
    setWindowTitle(texteQt("Print Preview"));
    setObjectName(QStringLiteral("ApercuImpression"));

    m_scene = new QGraphicsScene(this);
    // A BSP index speeds up PageCourante's lookups of the items under the view's centre.
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    m_vue = new QGraphicsView(m_scene, this);
    m_vue->setObjectName(QStringLiteral("vue"));
    m_vue->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_vue->setBackgroundBrush(palette().brush(QPalette::Dark));
    m_vue->setDragMode(QGraphicsView::ScrollHandDrag);
    m_vue->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    m_vue->setAccessibleName(texteQt("Print Preview"));
    // Any scroll can change which page is in the middle, so both bars refresh the page-number
    // field.
    connect(m_vue->verticalScrollBar(), &QScrollBar::valueChanged, this, &CApercuImpression::majNavigation);
    connect(m_vue->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CApercuImpression::majNavigation);

    auto* barre = new QToolBar(this);
    barre->setObjectName(QStringLiteral("barre"));
    barre->setMovable(false);
    barre->setIconSize(QSize(24, 24));

    auto* ajustements = new QActionGroup(this);
    m_largeur = ajustements->addAction(icone("zoom-fit-width"), texteQt("Fit width"));
    m_largeur->setObjectName(QStringLiteral("fitWidthAction"));
    m_page = ajustements->addAction(icone("zoom-fit-page"), texteQt("Fit page"));
    m_page->setObjectName(QStringLiteral("fitPageAction"));
    for (QAction* a : {m_largeur, m_page})
        a->setCheckable(true);
    // Either fit may be on, or neither, which is the state after a typed or stepped zoom.
    ajustements->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(m_largeur, &QAction::triggered, this, &CApercuImpression::AjusteLargeur);
    connect(m_page, &QAction::triggered, this, &CApercuImpression::AjustePage);
    barre->addAction(m_largeur);
    barre->addAction(m_page);
    barre->addSeparator();

    m_zoomListe = new QComboBox(barre);
    m_zoomListe->setObjectName(QStringLiteral("zoom"));
    m_zoomListe->setEditable(true);
    m_zoomListe->setInsertPolicy(QComboBox::NoInsert);
    m_zoomListe->setMinimumContentsLength(7);
    m_zoomListe->setAccessibleName(QStringLiteral("Zoom"));
    for (const char* z : {"12.5%", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%", "800%"})
        m_zoomListe->addItem(QString::fromLatin1(z));
    // Typed zooms accept a trailing % and a decimal comma: "12,5%" gives 0.125, "150" gives 1.5.
    // Zero, negative or unreadable text just restores the zoom in force.
    auto zoomTape = [this](const QString& t) {
        QString s = t.trimmed();
        s.remove(QLatin1Char('%'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (ok && v > 0)
            FixeZoom(v / 100);
        else
            appliqueZoom(); // shows the zoom in force again
    };
    connect(m_zoomListe, &QComboBox::textActivated, this, zoomTape);
    connect(m_zoomListe->lineEdit(), &QLineEdit::editingFinished, this,
            [this, zoomTape] { zoomTape(m_zoomListe->lineEdit()->text()); });
    barre->addWidget(m_zoomListe);
    QAction* moins = barre->addAction(icone("zoom-out"), texteQt("Zoom out"));
    QAction* plus = barre->addAction(icone("zoom-in"), texteQt("Zoom in"));
    moins->setShortcut(QKeySequence::ZoomOut);
    plus->setShortcut(QKeySequence::ZoomIn);
    // Each step is a factor of 1.125: 100% becomes 112.5%, and zooming out from it gives 100%
    // again.
    connect(moins, &QAction::triggered, this, [this] { FixeZoom(m_zoom / 1.125); });
    connect(plus, &QAction::triggered, this, [this] { FixeZoom(m_zoom * 1.125); });
    barre->addSeparator();

    auto* orientations = new QActionGroup(this);
    m_portrait = orientations->addAction(icone("layout-portrait"), texteQt("Portrait"));
    m_paysage = orientations->addAction(icone("layout-landscape"), texteQt("Landscape"));
    for (QAction* a : {m_portrait, m_paysage}) {
        a->setCheckable(true);
        barre->addAction(a);
    }
    connect(m_portrait, &QAction::triggered, this, [this] { orientation(false); });
    connect(m_paysage, &QAction::triggered, this, [this] { orientation(true); });
    barre->addSeparator();

    QAction* premiere = barre->addAction(icone("go-first"), texteQt("First page"));
    QAction* precedente = barre->addAction(icone("go-previous"), texteQt("Previous page"));
    m_numPage = new QLineEdit(barre);
    m_numPage->setObjectName(QStringLiteral("numeroPage"));
    m_numPage->setAlignment(Qt::AlignRight);
    // The range is a placeholder until MiseEnPage sets it to the real page count.
    m_numPage->setValidator(new QIntValidator(1, 1, m_numPage));
    // Wide enough for seven digits plus the frame.
    m_numPage->setMaximumWidth(m_numPage->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    m_numPage->setAccessibleName(QStringLiteral("Page"));
    barre->addWidget(m_numPage);
    m_totalPages = new QLabel(barre);
    m_totalPages->setObjectName(QStringLiteral("nombrePages"));
    barre->addWidget(m_totalPages);
    QAction* suivante = barre->addAction(icone("go-next"), texteQt("Next page"));
    QAction* derniere = barre->addAction(icone("go-last"), texteQt("Last page"));
    connect(premiere, &QAction::triggered, this, [this] { AllerPage(1); });
    // In facing mode the arrows move a pair at a time; AllerPage clamps the result into range.
    connect(precedente, &QAction::triggered, this, [this] { AllerPage(PageCourante() - pas()); });
    connect(suivante, &QAction::triggered, this, [this] { AllerPage(PageCourante() + pas()); });
    connect(derniere, &QAction::triggered, this, [this] { AllerPage(m_nbPages); });
    connect(m_numPage, &QLineEdit::editingFinished, this, [this] { AllerPage(m_numPage->text().toInt()); });
    barre->addSeparator();

    auto* modes = new QActionGroup(this);
    const char* textesModes[] = {"Show single page", "Show facing pages", "Show overview of all pages"};
    const char* iconesModes[] = {"view-pages-single", "view-pages-facing", "view-pages-overview"};
    const char* nomsModes[] = {"singleModeAction", "facingModeAction", "overviewModeAction"};
    for (int m = 0; m < 3; ++m) {
        m_modes[m] = modes->addAction(icone(iconesModes[m]), texteQt(textesModes[m]));
        m_modes[m]->setObjectName(QLatin1String(nomsModes[m]));
        m_modes[m]->setCheckable(true);
        barre->addAction(m_modes[m]);
        // The action's index is used as the mode value, so the array order must follow the Mode
        // enumeration.
        connect(m_modes[m], &QAction::triggered, this, [this, m] { FixeMode(Mode(m)); });
    }
    m_modes[UnePage]->setChecked(true);
    barre->addSeparator();

    QAction* miseEnPage = barre->addAction(icone("page-setup"), texteQt("Page setup"));
    QAction* impression = barre->addAction(icone("printer"), texteQt("Print"));
    connect(miseEnPage, &QAction::triggered, this, &CApercuImpression::pageSetup);
    connect(impression, &QAction::triggered, this, &CApercuImpression::imprime);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(barre);
    disposition->addWidget(m_vue);

    // This only checks the action; no fit is computed until the view has its size.
    m_largeur->setChecked(true);
    MiseEnPage();
    // Room for a page at the window's width, frame included, on a 1024×768
    // screen.
    resize(800, 660);
}

CApercuImpression::~CApercuImpression()
{
    // The view's scroll bars move as it goes away: this is no longer there
    // to follow them.
    m_vue->verticalScrollBar()->disconnect(this);
    m_vue->horizontalScrollBar()->disconnect(this);
}

int CApercuImpression::pas() const { return m_mode == PagesEnRegard ? 2 : 1; }

qreal CApercuImpression::echelleEcran() const
{
    // Screen pixels per printer unit: at 96 dpi on a 600 dpi printer, 0.16. A resolution of 0 is
    // read as 1 to avoid dividing by zero.
    const int resolution = std::max(1, m_imprimante->resolution());
    return qreal(m_vue->logicalDpiX()) / resolution;
}

// The grey between the sheets: a sixth of an inch.
qreal CApercuImpression::ecart() const { return std::max<qreal>(4, m_imprimante->resolution() / 6.0); }

void CApercuImpression::MiseEnPage()
{
    // The current page is read before the scene is rebuilt, and only once pages exist, so a new
    // layout opens where the user was.
    const int courante = m_nbPages > 0 ? PageCourante() : 1;
    // At least one page, even when the Source has no miseEnPage or returns zero or less.
    m_nbPages = std::max(1, m_source.miseEnPage ? m_source.miseEnPage(m_imprimante) : 1);
    // Draw counters restart with each pagination, one per page.
    m_dessins = QVector<int>(m_nbPages, 0);
    const bool paysage = m_imprimante->pageLayout().orientation() == QPageLayout::Landscape;
    m_portrait->setChecked(!paysage);
    m_paysage->setChecked(paysage);
    static_cast<QIntValidator*>(const_cast<QValidator*>(m_numPage->validator()))->setRange(1, m_nbPages);
    m_totalPages->setText(QStringLiteral("/ %1").arg(m_nbPages));
    placePages();
    appliqueZoom();
    // A shorter document keeps the nearest page: on page 7 with a new count of 5, page 5 is shown.
    AllerPage(std::min(courante, m_nbPages));
}

void CApercuImpression::placePages()
{
    // clear deletes the old items, so m_elements is emptied with them.
    m_scene->clear();
    m_elements.clear();
    const QRectF papier = m_imprimante->paperRect(QPrinter::DevicePixel);
    const QRectF page = m_imprimante->pageRect(QPrinter::DevicePixel);
    const QPointF origine = page.topLeft() - papier.topLeft();
    // Overview columns are the square root rounded up: 10 pages give 4 columns and 3 rows.
    const int colonnes = m_mode == UnePage ? 1
        : m_mode == PagesEnRegard          ? std::min(2, m_nbPages)
                                           : std::max(1, int(qCeil(qSqrt(qreal(m_nbPages)))));
    const qreal ecart = this->ecart();
    for (int n = 0; n < m_nbPages; ++n) {
        auto* e = new ElementPage(this, n + 1, papier.size(), origine);
        // Pages go left to right, then down, each cell a sheet plus one gap, with a gap before the
        // first.
        e->setPos(ecart + (n % colonnes) * (papier.width() + ecart),
                  ecart + (n / colonnes) * (papier.height() + ecart));
        m_scene->addItem(e);
        m_elements << e;
    }
    // Rows by rounded-up division: (10 + 4 − 1) / 4 = 3.
    const int rangs = (m_nbPages + colonnes - 1) / colonnes;
    m_scene->setSceneRect(0, 0, ecart + colonnes * (papier.width() + ecart), ecart + rangs * (papier.height() + ecart));
}

void CApercuImpression::appliqueZoom()
{
    // The scale is zoom times screen scale, so 100% shows the sheet at its physical size.
    const qreal e = m_zoom * echelleEcran();
    m_vue->setTransform(QTransform::fromScale(e, e));
    const qreal pourcent = m_zoom * 100;
    // A whole-looking value drops its decimals: 100.02 shows "100%", while 112.5 shows "112.5%"
    // and 126.5625 shows "126.6%".
    const QString texte = qAbs(pourcent - qRound(pourcent)) < 0.05
        ? QStringLiteral("%1%").arg(qRound(pourcent))
        : QStringLiteral("%1%").arg(QString::number(pourcent, 'f', 1));
    m_zoomListe->lineEdit()->setText(texte);
    // Zooming about the centre may bring another page to the middle.
    majNavigation();
}

void CApercuImpression::zoome(qreal zoom, Ajuste ajuste)
{
    const int courante = PageCourante();
    // Setting Aucun unchecks both fit actions, so a typed zoom cancels any fit.
    m_ajuste = ajuste;
    m_largeur->setChecked(ajuste == Ajuste::Largeur);
    m_page->setChecked(ajuste == Ajuste::Page);
    m_zoom = std::clamp(zoom, ZoomMin, ZoomMax);
    appliqueZoom();
    // The page before the zoom is shown again, so a zoom never jumps to another page.
    AllerPage(courante);
}

void CApercuImpression::FixeZoom(qreal zoom) { zoome(zoom, Ajuste::Aucun); }

void CApercuImpression::AjusteLargeur()
{
    // The viewport width less 4 pixels, over the scene width, gives a view scale, and dividing by
    // the screen scale turns it back into a zoom; a 784-pixel view on a 5160-unit scene at 0.16
    // gives about 0.945.
    const qreal largeur = std::max(1, m_vue->viewport()->width() - 4);
    zoome(largeur / m_scene->sceneRect().width() / echelleEcran(), Ajuste::Largeur);
}

void CApercuImpression::AjustePage()
{
    // One row of pages in view; every page in the overview.
    QRectF cible = m_scene->sceneRect();
    if (m_mode != ToutesLesPages)
        cible.setHeight(m_imprimante->paperRect(QPrinter::DevicePixel).height() + 2 * ecart());
    const QSizeF vue(std::max(1, m_vue->viewport()->width() - 4), std::max(1, m_vue->viewport()->height() - 4));
    // The smaller ratio makes the target fit in both directions.
    const qreal e = std::min(vue.width() / cible.width(), vue.height() / cible.height());
    zoome(e / echelleEcran(), Ajuste::Page);
}

void CApercuImpression::FixeMode(Mode mode)
{
    const int courante = PageCourante();
    m_mode = mode;
    m_modes[mode]->setChecked(true);
    placePages();
    // The overview is always fitted to the page; other modes keep whatever fit was on.
    if (mode == ToutesLesPages)
        AjustePage();
    else
        reajuste();
    AllerPage(courante);
}

int CApercuImpression::PageCourante() const
{
    if (m_nbPages <= 0 || !m_vue)
        return 1;
    // The view's centre in scene units.
    const QPointF centre = m_vue->mapToScene(m_vue->viewport()->rect().center());
    // The page at the middle of the view, else the nearest one.
    int meilleure = 1;
    qreal distance = -1;
    // A 2-unit square around the centre; when it is in the grey between sheets, every visible item
    // competes instead.
    const QRectF zone(centre - QPointF(1, 1), QSizeF(2, 2));
    QList<QGraphicsItem*> proches = m_scene->items(zone);
    if (proches.isEmpty())
        proches = m_scene->items(m_vue->mapToScene(m_vue->viewport()->rect()).boundingRect());
    for (QGraphicsItem* i : proches) {
        const QRectF r = i->sceneBoundingRect();
        const qreal d = QLineF(r.center(), centre).length();
        if (distance < 0 || d < distance) {
            distance = d;
            // The scene holds nothing but ElementPage items, which makes the cast valid. With no
            // page in view the answer stays 1.
            meilleure = static_cast<ElementPage*>(i)->Page();
        }
    }
    return meilleure;
}

void CApercuImpression::AllerPage(int page)
{
    if (m_nbPages <= 0)
        return;
    page = std::clamp(page, 1, m_nbPages);
    // Before the scene is filled there is no item to centre on.
    if (page > m_elements.size())
        return;
    const QRectF r = m_elements[page - 1]->sceneBoundingRect();
    const QRectF visible = m_vue->mapToScene(m_vue->viewport()->rect()).boundingRect();
    // A page taller than the view shows from its top.
    const qreal y = r.height() > visible.height() ? r.top() + visible.height() / 2 - r.height() / 100 : r.center().y();
    m_vue->centerOn(r.center().x(), y);
    majNavigation();
}

void CApercuImpression::majNavigation()
{
    // The field is left alone while it has focus, so typing is not overwritten by a scroll.
    if (m_numPage && !m_numPage->hasFocus())
        m_numPage->setText(QString::number(PageCourante()));
}

void CApercuImpression::dessine(QPainter& p, int page)
{
    if (page < 1 || page > m_nbPages || !m_source.dessinePage)
        return;
    m_source.dessinePage(p, page);
    // Each draw of a page is counted and announced, whether it comes from painting the view or
    // elsewhere.
    ++m_dessins[page - 1];
    emit pageDessinee(page);
}

// A fit to width or page follows the view's size and the page set-up.
void CApercuImpression::reajuste()
{
    if (m_ajuste == Ajuste::Largeur)
        AjusteLargeur();
    else if (m_ajuste == Ajuste::Page)
        AjustePage();
}

void CApercuImpression::orientation(bool paysage)
{
    // The orientation is set on the printer itself, so printing uses it too; the pages are then
    // recounted and any fit reapplied.
    m_imprimante->setPageOrientation(paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
    MiseEnPage();
    reajuste();
}

void CApercuImpression::pageSetup()
{
    QPageSetupDialog dlg(m_imprimante, this);
    // A cancelled page setup changes nothing.
    if (dlg.exec() != QDialog::Accepted)
        return;
    MiseEnPage();
    reajuste();
}

void CApercuImpression::imprime()
{
    // The dialog closes only when the Source reports that it printed.
    if (m_source.imprime && m_source.imprime(m_imprimante, this))
        accept();
}

void CApercuImpression::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The viewport only has its real size once shown, so a pending fit is computed here.
    reajuste();
}

void CApercuImpression::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Sizes before the first show are not final; showEvent does the fit then.
    if (!isVisible())
        return;
    reajuste();
}
