// Every window fits a 1024×768 screen: the main frame's minimum size leaves
// room for a window frame and a panel, every control of every page is
// reachable and uncut with the frame that small, and no dialog is larger.
#include "calculator/dconfig.h"
#include "calculator/dstockformule.h"
#include "calculator/numerelledlg.h"
#include "cellar/dajoutannee.h"
#include "cellar/dassovinplat.h"
#include "cellar/dchoiximp.h"
#include "cellar/dimage.h"
#include "cellar/dmajtype.h"
#include "cellar/dmodifvin.h"
#include "cellar/dplatvin.h"
#include "cellar/racks/rayonnage.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/fenetreaide.h"
#include "core/pageonglet.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The largest window a 1024×768 screen holds with a window frame and a
// panel.
constexpr QSize Ecran(1000, 700);

QString Nom(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty())
        n = w->accessibleName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && n.isEmpty())
        n = b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w); l && n.isEmpty())
        n = l->text();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), n);
}

// The part of w that shows inside its window: its rectangle cut by every
// parent's, in w's coordinates. A scroll area first scrolls to it, as it
// does when the user tabs to the control.
QRect PartieVisible(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* zone = qobject_cast<QScrollArea*>(p); zone && zone->widget() && zone->widget()->isAncestorOf(w))
            zone->ensureWidgetVisible(w, 0, 0);
    QRect r = w->rect();
    QPoint decalage; // w's origin in the coordinates of the parent looked at
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        decalage += p->pos();
        r &= p->parentWidget()->rect().translated(-decalage);
    }
    return r;
}

// The width a button needs to show its text whole. A push button's size
// hint has a floor of its own (a key "7" is not cut at 40 pixels): what
// counts is that its text and icon fit inside its frame.
int LargeurUtile(QAbstractButton* b)
{
    auto* p = qobject_cast<QPushButton*>(b);
    if (!p)
        return b->sizeHint().width();
    QStyleOptionButton opt;
    opt.initFrom(p);
    opt.text = p->text();
    opt.icon = p->icon();
    opt.iconSize = p->iconSize();
    opt.features = p->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    const QRect contenu = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
    int texte = p->fontMetrics().size(Qt::TextShowMnemonic, p->text()).width();
    if (!p->icon().isNull())
        texte += p->iconSize().width() + 4;
    return texte + (p->width() - contenu.width());
}

// Every visible control under racine that the user cannot reach or whose
// text is cut, with why.
QStringList Defauts(QWidget* racine)
{
    QStringList d;
    const QList<QWidget*> tous = racine->findChildren<QWidget*>();
    for (QWidget* w : tous) {
        if (!w->isVisibleTo(racine->window()) || w->isWindow())
            continue;
        // The inner parts of Qt's own controls (a combo's list, a view's
        // scroll bars, a spin box's field) come with their control.
        const bool controle = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QLabel*>(w);
        if (!controle)
            continue;
        bool interne = false;
        for (QWidget* p = w->parentWidget(); p && p != racine; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)
                || (qobject_cast<QAbstractScrollArea*>(p) && !qobject_cast<QScrollArea*>(p))
                || qobject_cast<QTabBar*>(p))
                interne = true;
        if (interne)
            continue;
        if (PartieVisible(w) != w->rect())
            d << QStringLiteral("%1 hors de la fenêtre (%2x%3 à %4,%5)")
                     .arg(Nom(w))
                     .arg(w->width())
                     .arg(w->height())
                     .arg(w->mapTo(w->window(), QPoint()).x())
                     .arg(w->mapTo(w->window(), QPoint()).y());
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && b->width() < LargeurUtile(b))
            d << QStringLiteral("%1 coupé : %2 < %3").arg(Nom(w)).arg(b->width()).arg(LargeurUtile(b));
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()
            && (l->width() < l->minimumSizeHint().width() || l->height() < l->minimumSizeHint().height()))
            d << QStringLiteral("%1 coupé : %2x%3 < %4x%5")
                     .arg(Nom(w))
                     .arg(l->width())
                     .arg(l->height())
                     .arg(l->minimumSizeHint().width())
                     .arg(l->minimumSizeHint().height());
    }
    return d;
}

bool Tient(const QSize& s) { return s.width() <= Ecran.width() && s.height() <= Ecran.height(); }

QString Texte(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// Runs ouvre(), which opens a modal dialog; gives what is wrong with that
// dialog as it opens. A dialog of class passe that comes first is accepted.
QStringList DefautsDuDialogue(const std::function<void()>& ouvre, const QString& passe, QString* classe)
{
    QStringList d;
    Fixture::QuandDialogue([&](QWidget* w) {
        if (qobject_cast<QMessageBox*>(w))
            return false;
        if (!passe.isEmpty() && passe == QString::fromLatin1(w->metaObject()->className())) {
            static_cast<QDialog*>(w)->accept();
            return false;
        }
        *classe = QString::fromLatin1(w->metaObject()->className());
        if (!Tient(w->frameSize()))
            d << QStringLiteral("ouvert en %1").arg(Texte(w->frameSize()));
        if (!Tient(w->minimumSizeHint()))
            d << QStringLiteral("taille minimale %1").arg(Texte(w->minimumSizeHint()));
        d << Defauts(w);
        Fixture::Capture(w, QStringLiteral("ecran-") + *classe);
        static_cast<QDialog*>(w)->reject();
        return true;
    });
    ouvre();
    return d;
}

} // namespace

class TestEcran : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Fixture::EffaceReglages();
        QLocale::setDefault(QLocale(QLocale::French));
    }

    // Each page, with the frame at its minimum size and at the largest
    // size a 1024×768 screen holds: every control inside the frame or in
    // reach of a scroll, no text cut.
    void pagesAtteignables_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("minimum");
        const char* noms[] = {"liste des vins", "achat", "années", "statistiques", "bibliothèque", "calculatrice"};
        for (int i = 0; i < CTonnelixView::NbPages; ++i) {
            QTest::addRow("%s, cadre minimal", noms[i]) << i << true;
            QTest::addRow("%s, 1000x700", noms[i]) << i << false;
        }
    }
    void pagesAtteignables()
    {
        QFETCH(int, page);
        QFETCH(bool, minimum);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        f->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        appli.Vue()->ActivePage(page);
        QStringList d;
        if (!Tient(f->minimumSizeHint()))
            d << QStringLiteral("cadre minimal %1").arg(Texte(f->minimumSizeHint()));
        f->resize(minimum ? f->minimumSizeHint() : Ecran);
        QApplication::processEvents();
        d << Defauts(appli.Vue()->Page(page)) << Defauts(f->statusBar());
        Fixture::Capture(f, QStringLiteral("ecran-page%1-%2").arg(page + 1).arg(minimum ? "min" : "1000"));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));

        // Every tab shows whole, or the bar scrolls to it.
        QTabBar* onglets = appli.Vue()->Feuille()->tabBar();
        bool defile = false;
        for (QToolButton* b : onglets->findChildren<QToolButton*>())
            defile |= b->isVisible();
        for (int i = 0; i < onglets->count(); ++i)
            QVERIFY2(defile || onglets->rect().contains(onglets->tabRect(i)), qPrintable(onglets->tabText(i)));
    }

    // Every dialog of the program opens within a 1024×768 screen, its
    // controls whole.
    void dialogues_data()
    {
        QTest::addColumn<int>("commande");  // a command of the frame, else 0
        QTest::addColumn<int>("dialogue");  // else one of the dialogs of the pages
        QTest::addColumn<QString>("passe"); // a dialog accepted on the way
        const struct {
            const char* nom;
            int id;
        } commandes[] = {
            {"export", 32787},
            {"import", 32777},
            {"options", 32771},
            {"ajout vin", 32831},
            {"modif vin", 32832},
            {"ajout cru", 32776},
            {"ajout appellation", 32780},
            {"ajout plat", 32815},
            {"ajout domaine", 32817},
            {"modif domaine", 32818},
            {"modif cru", 228},
            {"modif appellation", 229},
            {"modif plat", 32816},
            {"mise à jour rangement", 32806},
            {"visualisation", 32802},
            {"recherche", 32808},
            {"vins à boire", 32813},
            {"restauration", 32812},
            {"à propos", 57664},
            {"mise en page", 57606},
            {"ordre d'impression", 57609},
        };
        for (const auto& c : commandes)
            QTest::newRow(c.nom) << c.id << 0 << QString();
        // Qt's own print dialogs, after the print order.
        QTest::newRow("aperçu") << 57609 << 0 << "CDChoixImp";
        QTest::newRow("impression") << 57607 << 0 << "CDChoixImp";
        const char* dialogues[] = {"modification d'un achat",
                                   "image (choix)",
                                   "image (vue)",
                                   "plat pour un vin",
                                   "vins pour un plat",
                                   "ajout d'une année",
                                   "modification d'une année",
                                   "rangement (création)",
                                   "rangement (sortie)",
                                   "formules stockées",
                                   "configuration de la calculatrice"};
        for (int i = 0; i < int(std::size(dialogues)); ++i)
            QTest::newRow(dialogues[i]) << 0 << i + 1 << QString();
        for (int mode = CDMajType::Raisin; mode <= CDMajType::Temperature; ++mode)
            QTest::addRow("caractéristique %d", mode) << 0 << 100 + mode << QString();
    }
    void dialogues()
    {
        QFETCH(int, commande);
        QFETCH(int, dialogue);
        QFETCH(QString, passe);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        Fixture::Repondeur repondeur;
        repondeur.fichiers.enqueue(QDir::tempPath() + QStringLiteral("/cave-pocket.txt"));
        const int cle = Fixture::AjouteAchat({});
        int index = cle;
        const QString type = Fixture::Valeur(QStringLiteral("SELECT Type FROM TYPEVIN ORDER BY [Index]")).toString();
        const QString appellation =
            Fixture::Valeur(QStringLiteral("SELECT Appellation FROM TYPEVIN ORDER BY [Index]")).toString();
        const std::function<void()> ouvre = [&] {
            if (commande) {
                appli.Frame()->ExecuteCommande(commande);
                return;
            }
            switch (dialogue) {
            case 1: CDModifVin(nullptr, &index).exec(); break;
            case 2: CDImage(nullptr, CDImage::Mode::Choix, QString::number(cle)).exec(); break;
            case 3: CDImage(nullptr, CDImage::Mode::Visualisation, QString::number(cle)).exec(); break;
            case 4: CDAssoVinPlat(nullptr, QString()).exec(); break;
            case 5: CDPlatVin(nullptr).exec(); break;
            case 6: CDAjoutAnnee(CDAjoutAnnee::Ajout).exec(); break;
            case 7: CDAjoutAnnee(CDAjoutAnnee::Modification).exec(); break;
            case 8: CDRayonnage(nullptr, cle, ModeRangement::Creation, 6).exec(); break;
            case 9: CDRayonnage(nullptr, cle, ModeRangement::Sortie, 2).exec(); break;
            case 10: CDStockFormule(nullptr).exec(); break;
            case 11: CDConfig(nullptr).exec(); break;
            default: CDMajType(nullptr, dialogue - 100, type, appellation).exec(); break;
            }
        };
        QString classe;
        const QStringList d = DefautsDuDialogue(ouvre, passe, &classe);
        QVERIFY2(!classe.isEmpty(), "no dialog opened");
        QVERIFY2(d.isEmpty(), qPrintable(classe + QLatin1Char('\n') + d.join(QLatin1Char('\n'))));
    }

    // The calculator's keys stand apart: none lies over another, the
    // stored-formula keys leave a gap under the expression and keep within
    // its right edge and the calculator's frame.
    void toucheDeLaCalculatrice()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        appli.Frame()->show();
        appli.Vue()->ActivePage(5);
        auto* page = qobject_cast<CNumerelleDlg*>(appli.Vue()->Page(5));
        QVERIFY(page && page->EstInitialisee());
        Fixture::Capture(page, QStringLiteral("ecran-calculatrice"));

        QList<QWidget*> controles;
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()
                && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
                controles << w;
        for (int i = 0; i < controles.size(); ++i)
            for (int j = i + 1; j < controles.size(); ++j)
                QVERIFY2(!controles[i]->geometry().intersects(controles[j]->geometry()),
                         qPrintable(Nom(controles[i]) + QStringLiteral(" / ") + Nom(controles[j])));

        const QRect formule = page->m_Formule->geometry();
        const QRect cadre = page->findChild<QGroupBox*>(QStringLiteral("Calculatrice"))->geometry();
        const QRect stocke = page->findChild<QPushButton*>(QStringLiteral("1086"))->geometry();
        const QRect ramene = page->findChild<QPushButton*>(QStringLiteral("1085"))->geometry();
        const QRect ramenePlus = page->findChild<QPushButton*>(QStringLiteral("1087"))->geometry();
        for (const QRect& r : {stocke, ramene, ramenePlus}) {
            QVERIFY(cadre.contains(r));
            QVERIFY(r.right() <= formule.right());
        }
        for (const QRect& r : {stocke, ramene})
            QVERIFY2(r.top() >= formule.bottom() + 3, qPrintable(QString::number(r.top() - formule.bottom())));
        QVERIFY(ramenePlus.top() > ramene.bottom());
        QCOMPARE(ramenePlus.width(), ramene.width());
        QVERIFY(stocke.right() < ramene.left());
    }

    // The help window opens within the screen too.
    void fenetreDAide()
    {
        CFenetreAide aide;
        aide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aide));
        QVERIFY2(Tient(aide.frameSize()), qPrintable(Texte(aide.frameSize())));
        QVERIFY2(Tient(aide.minimumSizeHint()), qPrintable(Texte(aide.minimumSizeHint())));
        const QStringList d = Defauts(&aide);
        QVERIFY2(d.isEmpty(), qPrintable(d.join(QLatin1Char('\n'))));
    }
};

TONNELIX_TEST(TestEcran)
#include "tst_ecran.moc"
