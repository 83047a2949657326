// The printed wine list: the order dialog, the pages printed to PDF and read
// back with pdftotext, whole purchases on each page, the preview.
#include "cellar/dchoiximp.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/apercuimpression.h"
#include "core/app/suiviimpression.h"
#include "core/services/texte.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of a PDF file, one string a page.
QStringList pagesPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {"pdftotext a échoué: " + QString::fromUtf8(p.readAllStandardError())};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The lines of a page with their runs of blanks made one, empty ones left out.
QStringList lignes(const QString& page)
{
    QStringList r;
    for (QString l : page.split('\n')) {
        l = l.simplified();
        if (!l.isEmpty())
            r << l;
    }
    return r;
}

// The words of a PDF's first page with their place (points).
struct Mot {
    QString texte;
    double x = 0;
    double largeur = 0;
    double largeurPage = 0;
};
QList<Mot> motsPdf(const QString& pdf, int numero = 1)
{
    QProcess p;
    p.start("pdftotext",
            {"-bbox", "-f", QString::number(numero), "-l", QString::number(numero), "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression page(R"re(<page width="([0-9.]+)")re");
    const double largeurPage = page.match(html).captured(1).toDouble();
    QList<Mot> r;
    const QRegularExpression re(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        Mot w;
        w.x = m.captured(1).toDouble();
        w.largeur = m.captured(2).toDouble() - w.x;
        w.texte = m.captured(3);
        w.largeurPage = largeurPage;
        r << w;
    }
    return r;
}

QString policesPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdffonts", {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers the order dialog with the order given (0: "Annulel"); vu tells
// that it was shown.
void choisitOrdre(int ordre, std::shared_ptr<bool> vu = {})
{
    Fixture::QuandDialogue([ordre, vu](QWidget* w) {
        auto* dlg = qobject_cast<CDChoixImp*>(w);
        if (!dlg)
            return false;
        if (vu)
            *vu = true;
        if (ordre == 0) {
            QTest::mouseClick(dlg->findChild<QPushButton*>("2"), Qt::LeftButton);
        } else {
            QTest::mouseClick(dlg->Radio(ordre), Qt::LeftButton);
            QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
        }
        return true;
    });
}

struct Impression {
    Fixture::Appli appli;
    QTemporaryDir dossier;
    QString pdf;
    QList<int> dernieresPages; // what the print dialog was given
    bool dialogueRepond = true;

    Impression()
    {
        QLocale::setDefault(QLocale(QLocale::French));
        appli.Demarre();
        pdf = dossier.path() + "/liste.pdf";
        QPrinter* p = appli.Frame()->Imprimante();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        CTonnelixView::FixeDialogueImpression([this](QPrinter*, int derniere) {
            dernieresPages << derniere;
            return dialogueRepond;
        });
    }
    ~Impression()
    {
        CTonnelixView::FixeDialogueImpression({});
        CSuiviImpression::FixeAvantPage({});
    }

    // Opens the preview in the order given; f looks at it while it shows.
    void apercu(int ordre, std::function<void(CApercuImpression*)> f)
    {
        choisitOrdre(ordre);
        auto vu = std::make_shared<bool>(false);
        Fixture::QuandDialogue([f, vu](QWidget* w) {
            auto* dlg = qobject_cast<CApercuImpression*>(w);
            if (!dlg)
                return false;
            *vu = true;
            f(dlg);
            if (dlg->isVisible())
                dlg->reject();
            return true;
        });
        appli.Frame()->ExecuteCommande(CMainFrame::ID_FILE_PRINT_PREVIEW);
        QVERIFY(*vu);
    }

    QStringList imprime(int ordre)
    {
        QFile::remove(pdf);
        choisitOrdre(ordre);
        appli.Frame()->ExecuteCommande(CMainFrame::ID_FILE_PRINT);
        return QFile::exists(pdf) ? pagesPdf(pdf) : QStringList();
    }
};

// Four purchases of four colours, stored in no order of any kind.
void quatreAchats()
{
    const int blanc = Fixture::AjouteType("Alsace", "Riesling", "1");
    const int rouge = Fixture::AjouteType("Bordeaux", "Pauillac", "0");
    const int autre = Fixture::AjouteType("Champagne", "Brut", "3");
    const int rose = Fixture::AjouteType("Provence", "Bandol", "2");
    auto achat = [](const char* nom, const char* cru, const char* prop, int millesime, int stock, int type) {
        Fixture::Achat a;
        a.nom = QString::fromUtf8(nom);
        a.cru = QString::fromUtf8(cru);
        a.proprietaire = QString::fromUtf8(prop);
        a.millesime = millesime;
        a.stock = stock;
        a.relType = type;
        Fixture::AjouteAchat(a);
    };
    achat("Étoile", "Premier", "Durand", 2015, 6, blanc);
    achat("Zénith", "Bourgeois", "Martin", 2010, 12, rouge);
    achat("abbaye", "Cru classé", "Bernard", 2018, 3, autre);
    achat("Moulin", "Village", "Petit", 2012, 24, rose);
}

// Purchases named "Vin 001" to "Vin n", owners "Propriétaire 001"...
void achatsNumerotes(int n)
{
    Transaction t;
    for (int i = 1; i <= n; ++i) {
        Fixture::Achat a;
        a.nom = QString("Vin %1").arg(i, 3, 10, QChar('0'));
        a.proprietaire = QString("Propriétaire %1").arg(i, 3, 10, QChar('0'));
        a.millesime = 1900 + i;
        Fixture::AjouteAchat(a);
    }
    t.Valide();
}

// What the progress of a print showed when the user stopped it.
struct Arret {
    bool vu = false;
    int page = 0;   // the page shown then, not printed
    QString texte;  // its text
    int barre = -1; // the pages printed, as the bar shows them
    int barreMax = -1;
    QWidget* proprietaire = nullptr;
    bool modal = false;
    QString titre;
    QString liste;
};

// Once the print's progress shows page `apres` or a later one, stops it
// the way given, before that page prints: a click on "Annuler", Escape, or
// its window closed. Once: the prints after it go to their end. The hook
// goes with the fixture.
void arreteApres(int apres, const QString& facon, std::shared_ptr<Arret> arret)
{
    CSuiviImpression::FixeAvantPage([=](CSuiviImpression* suivi) {
        if (arret->vu || suivi->PageMontree() < apres)
            return;
        arret->vu = true;
        arret->page = suivi->PageMontree();
        arret->texte = suivi->m_Page->text();
        arret->barre = suivi->m_Barre->value();
        arret->barreMax = suivi->m_Barre->maximum();
        arret->proprietaire = suivi->parentWidget();
        arret->modal = suivi->isModal() && QApplication::activeModalWidget() == suivi;
        arret->titre = suivi->windowTitle();
        arret->liste = suivi->m_Liste->text();
        Fixture::Capture(suivi, "suivi_impression");
        if (facon == "Annuler")
            QTest::mouseClick(suivi->m_Annuler, Qt::LeftButton);
        else if (facon == "Echap")
            QTest::keyClick(suivi, Qt::Key_Escape);
        else
            suivi->close();
    });
}

// The pages a preview has drawn.
QList<int> pagesDessinees(const CApercuImpression* dlg)
{
    QList<int> r;
    for (int i = 0; i < dlg->Dessins().size(); ++i)
        if (dlg->Dessins()[i] > 0)
            r << i + 1;
    return r;
}

// The texts of a tool bar's actions (separators and fields left out).
QStringList textesActions(const QWidget* w)
{
    QStringList r;
    for (const QToolBar* b : w->findChildren<QToolBar*>())
        for (const QAction* a : b->actions())
            if (!a->text().isEmpty())
                r << a->text();
    return r;
}

QAction* action(const QWidget* w, const QString& texte)
{
    for (const QToolBar* b : w->findChildren<QToolBar*>())
        for (QAction* a : b->actions())
            if (a->text() == texte)
                return a;
    return nullptr;
}

// The names of the purchases in the order a page lists them.
QStringList nomsListes(const QString& page)
{
    QStringList r;
    for (const QString& l : lignes(page))
        for (const char* n : {"Étoile", "Zénith", "abbaye", "Moulin"})
            if (l.startsWith(QString::fromUtf8(n) + " "))
                r << QString::fromUtf8(n);
    return r;
}

} // namespace

class TestImpression : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // The dialog writes the caller's order only on "Ok".
    void dialogueOrdre_data()
    {
        QTest::addColumn<int>("clic"); // radio clicked (1..7), 0 none
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("ordre"); // the caller's variable after
        QTest::newRow("Ok d'emblée") << 0 << "Ok" << 1;
        QTest::newRow("Robe") << 6 << "Ok" << 6;
        QTest::newRow("Appellation par Entrée") << 7 << "Entrée" << 7;
        QTest::newRow("Stock") << 5 << "Ok" << 5;
        QTest::newRow("Année") << 2 << "Ok" << 2;
        QTest::newRow("Annulel") << 3 << "Annulel" << 42;
        QTest::newRow("Echap") << 4 << "Echap" << 42;
    }
    void dialogueOrdre()
    {
        QFETCH(int, clic);
        QFETCH(QString, fin);
        QFETCH(int, ordre);
        int variable = 42;
        CDChoixImp dlg(nullptr, &variable);
        dlg.show();
        QVERIFY(dlg.Radio(1)->isChecked());
        if (clic)
            QTest::mouseClick(dlg.Radio(clic), Qt::LeftButton);
        for (int i = 1; i <= 7; ++i)
            QCOMPARE(dlg.Radio(i)->isChecked(), i == (clic ? clic : 1));
        if (fin == "Ok" || fin == "Annulel")
            QTest::mouseClick(dlg.findChild<QPushButton*>(fin == "Ok" ? "1" : "2"), Qt::LeftButton);
        else
            QTest::keyClick(&dlg, fin == "Entrée" ? Qt::Key_Return : Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), ordre == 42 ? int(QDialog::Rejected) : int(QDialog::Accepted));
        QCOMPARE(variable, ordre);
    }

    void presentationOrdre()
    {
        int v = 1;
        CDChoixImp dlg(nullptr, &v);
        QCOMPARE(dlg.windowTitle(), QString("Type d'impression "));
        const QStringList textes{"Impression par Nom du vin", "Impression par Année ", "Impression par Type de vin",
                                 "Impression par cru",        "Impression par Stock",  "Impression par Robe",
                                 "Impression par Appellation"};
        const QStringList controles{"1205", "1206", "1207", "1208", "1210", "1211", "1212"};
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(dlg.Radio(i + 1)->text(), textes[i]);
            QCOMPARE(dlg.Radio(i + 1)->objectName(), controles[i]);
        }
        QCOMPARE(dlg.findChild<QPushButton*>("1")->text(), QString("Ok"));
        QCOMPARE(dlg.findChild<QPushButton*>("2")->text(), QString("Annulel"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (int i = 1; i <= 7; ++i)
            QVERIFY(dlg.Radio(i)->width() >= dlg.Radio(i)->sizeHint().width());
        Fixture::Capture(&dlg, "ordre_impression");
    }

    // Each order: its title, one page, the purchases in its order, each in
    // its three lines.
    void listeParOrdre_data()
    {
        QTest::addColumn<int>("ordre");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("nom, en français")
            << 1 << "LISTE DES VINS (par Nom)" << QStringList{"abbaye", "Étoile", "Moulin", "Zénith"};
        QTest::newRow("millésime") << 2 << "LISTE DES VINS (par Millésime)"
                                   << QStringList{"Zénith", "Moulin", "Étoile", "abbaye"};
        QTest::newRow("type") << 3 << "LISTE DES VINS (par Type)"
                              << QStringList{"Étoile", "Zénith", "abbaye", "Moulin"};
        QTest::newRow("cru") << 4 << "LISTE DES VINS (par Cru)" << QStringList{"Zénith", "abbaye", "Étoile", "Moulin"};
        QTest::newRow("stock") << 5 << "LISTE DES VINS (par Stock)"
                               << QStringList{"abbaye", "Étoile", "Zénith", "Moulin"};
        QTest::newRow("robe: rouge, blanc, rosé, autre")
            << 6 << "LISTE DES VINS (par Robe)" << QStringList{"Zénith", "Étoile", "Moulin", "abbaye"};
        QTest::newRow("appellation") << 7 << "LISTE DES VINS (par Appellation)"
                                     << QStringList{"Moulin", "abbaye", "Zénith", "Étoile"};
    }
    void listeParOrdre()
    {
        QFETCH(int, ordre);
        QFETCH(QString, titre);
        QFETCH(QStringList, noms);
        Impression imp;
        quatreAchats();
        const QStringList pages = imp.imprime(ordre);
        QCOMPARE(pages.size(), 1);
        const QStringList l = lignes(pages[0]);
        QVERIFY2(l.value(0).startsWith(titre + " "), qPrintable(l.value(0)));
        QVERIFY2(l.value(0).endsWith(" Page 1/1"), qPrintable(l.value(0)));
        QCOMPARE(nomsListes(pages[0]), noms);
        // The three lines of a purchase, one after the other.
        const int i = l.indexOf("Étoile Premier");
        QVERIFY2(i > 0, qPrintable(l.join('\n')));
        QCOMPARE(l.value(i + 1), QString("2015 Alsace"));
        QCOMPARE(l.value(i + 2), QString("Durand 6"));
        QCOMPARE(l.size(), 1 + 4 * 3);
        QCOMPARE(imp.dernieresPages, QList<int>{1});
        QCOMPARE(imp.appli.Vue()->OrdreImpression(), ordre);
    }

    // The body's columns: the blanks of the three lines as they stand, in
    // a font of fixed width, centred under the title's rule.
    void colonnesEtPolices()
    {
        Impression imp;
        quatreAchats();
        const QStringList pages = imp.imprime(1);
        QCOMPARE(pages.size(), 1);
        // Where each word starts on the page, in characters of the body's
        // font from the left margin.
        const QList<Mot> mots = motsPdf(imp.pdf);
        auto mot = [&](const QString& texte) {
            for (const Mot& m : mots)
                if (m.texte == texte)
                    return m;
            return Mot{};
        };
        const Mot moulin = mot("Moulin");
        QVERIFY(moulin.largeur > 0);
        const double chasse = moulin.largeur / 6; // a fixed width: each letter as wide
        for (const char* t : {"Village", "2012", "Provence", "Petit", "24", "Zénith", "Bourgeois"})
            QVERIFY2(qAbs(mot(QString::fromUtf8(t)).largeur / QString::fromUtf8(t).size() - chasse) < 0.01 * chasse, t);
        auto colonne = [&](const char* t) { return (mot(QString::fromUtf8(t)).x - moulin.x) / chasse; };
        QCOMPARE(qRound(colonne("Village")), 6 + 4);
        QCOMPARE(qRound(colonne("2012")), 14);
        QCOMPARE(qRound(colonne("Provence")), 14 + 4 + 4);
        QCOMPARE(qRound(colonne("Petit")), 4);
        QCOMPARE(qRound(colonne("24")), 4 + 5 + 4);
        QVERIFY(qAbs(colonne("2012") - 14) < 0.05);
        // The 80 columns are centred on the page.
        const double page = mot("Moulin").largeurPage;
        QVERIFY2(qAbs(moulin.x + 40 * chasse - page / 2) < chasse, qPrintable(QString::number(moulin.x)));
        const QString polices = policesPdf(imp.pdf);
        QVERIFY2(polices.contains("DejaVuSansMono"), qPrintable(polices));
        QVERIFY2(polices.contains("DejaVuSerif-Bold"), qPrintable(polices));
        QVERIFY(QFontInfo(CTonnelixView::PoliceCorps()).fixedPitch());
        QCOMPARE(QFontInfo(CTonnelixView::PoliceCorps()).family(), QString("DejaVu Sans Mono"));
    }

    // Pages of every size hold whole purchases: a purchase never starts at
    // the foot of a page and ends on the next, a tiny page still holds one.
    void pagesDePurchasesEntiers_data()
    {
        QTest::addColumn<QPageSize>("taille");
        QTest::addColumn<int>("achats");
        QTest::newRow("A6, 40 achats") << QPageSize(QPageSize::A6) << 40;
        QTest::newRow("A5, 25 achats") << QPageSize(QPageSize::A5) << 25;
        QTest::newRow("A4, 100 achats") << QPageSize(QPageSize::A4) << 100;
        // Heights whose lines are no multiple of 4 (nor of 12).
        for (int h : {158, 166, 174})
            QTest::addRow("210 x %d mm, 30 achats", h)
                << QPageSize(QSizeF(210, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch) << 30;
        QTest::newRow("minuscule: un achat par page")
            << QPageSize(QSizeF(60, 20), QPageSize::Millimeter, "mini", QPageSize::ExactMatch) << 5;
    }
    void pagesDePurchasesEntiers()
    {
        QFETCH(QPageSize, taille);
        QFETCH(int, achats);
        Impression imp;
        QPrinter* p = imp.appli.Frame()->Imprimante();
        p->setPageSize(taille);
        p->setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
        achatsNumerotes(achats);
        const QStringList pages = imp.imprime(1);
        const int parPage = imp.appli.Vue()->LignesParPageImpression();
        QVERIFY(parPage >= 3);
        QCOMPARE(parPage % 3, 0);
        const int nbPages = (3 * achats + parPage - 1) / parPage;
        QCOMPARE(pages.size(), nbPages);
        QCOMPARE(imp.dernieresPages, QList<int>{nbPages});
        if (taille.name() == "mini")
            QCOMPARE(parPage, 3);
        int suivant = 1;
        for (int k = 0; k < pages.size(); ++k) {
            const QStringList l = lignes(pages[k]);
            QVERIFY2(l.value(0).endsWith(QString("Page %1/%2").arg(k + 1).arg(nbPages)), qPrintable(l.value(0)));
            QVERIFY(l.value(0).startsWith("LISTE DES VINS (par Nom)"));
            // Each purchase of the page in its three lines, in order.
            const QStringList corps = l.mid(1);
            QCOMPARE(corps.size() % 3, 0);
            QVERIFY(corps.size() <= parPage);
            if (k + 1 < pages.size())
                QCOMPARE(corps.size(), parPage);
            for (int j = 0; j < corps.size(); j += 3, ++suivant) {
                const QString n = QString("%1").arg(suivant, 3, 10, QChar('0'));
                QCOMPARE(corps[j], "Vin " + n);
                QVERIFY2(corps[j + 1].startsWith(QString::number(1900 + suivant) + " "), qPrintable(corps[j + 1]));
                QCOMPARE(corps[j + 2], "Propriétaire " + n + " 6");
            }
        }
        QCOMPARE(suivant, achats + 1);
    }

    void lignesParPage_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("lignes");
        QTest::newRow("aucune place") << 0 << 3;
        QTest::newRow("négative") << -4 << 3;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("12") << 12 << 12;
        QTest::newRow("13") << 13 << 12;
        QTest::newRow("14") << 14 << 12;
        QTest::newRow("16") << 16 << 15;
        QTest::newRow("18") << 18 << 18;
    }
    void lignesParPage()
    {
        QFETCH(int, place);
        QFETCH(int, lignes);
        QCOMPARE(CTonnelixView::LignesParPage(place), lignes);
    }

    // One page printed alone (page 3 of 5) is the page 3 of the whole list.
    void unePageSeule()
    {
        Impression imp;
        QPrinter* p = imp.appli.Frame()->Imprimante();
        p->setPageSize(QPageSize(QPageSize::A6));
        for (int i = 1; i <= 40; ++i) {
            Fixture::Achat a;
            a.nom = QString("Vin %1").arg(i, 3, 10, QChar('0'));
            Fixture::AjouteAchat(a);
        }
        const QStringList toutes = imp.imprime(1);
        QVERIFY(toutes.size() >= 3);
        CTonnelixView::FixeDialogueImpression([](QPrinter* pr, int) {
            pr->setPrintRange(QPrinter::PageRange);
            pr->setFromTo(3, 3);
            return true;
        });
        const QStringList seule = imp.imprime(1);
        QCOMPARE(seule.size(), 1);
        QCOMPARE(lignes(seule[0]), lignes(toutes[2]));
        // The next print starts again with every page.
        CTonnelixView::FixeDialogueImpression([](QPrinter*, int) { return true; });
        QCOMPARE(imp.imprime(1).size(), toutes.size());
    }

    // While the list prints, its progress shows the page over the frame;
    // stopped by the user, the print writes no page after the one shown
    // (the PDF engine cannot give the job up: it ends with the pages
    // printed before), and the next print prints every page again.
    void annulation_data()
    {
        QTest::addColumn<QString>("facon");
        QTest::newRow("clic sur Annuler") << "Annuler";
        QTest::newRow("Echap") << "Echap";
        QTest::newRow("fenêtre fermée") << "Fermer";
    }
    void annulation()
    {
        QFETCH(QString, facon);
        Impression imp;
        imp.appli.Frame()->Imprimante()->setPageSize(QPageSize(QPageSize::A6));
        achatsNumerotes(300);
        const QStringList toutes = imp.imprime(3);
        const int nbPages = imp.appli.Vue()->NbPagesImpression();
        QCOMPARE(toutes.size(), nbPages);
        QVERIFY2(nbPages > 12, qPrintable(QString::number(nbPages)));

        auto arret = std::make_shared<Arret>();
        arreteApres(3, facon, arret);
        const QStringList pages = imp.imprime(3);
        QVERIFY(arret->vu);
        QCOMPARE(arret->page, 3);
        QCOMPARE(arret->titre, QString("Impression"));
        QCOMPARE(arret->liste, QString("LISTE DES VINS (par Type)"));
        QCOMPARE(arret->texte, QString("Page %1 sur %2").arg(arret->page).arg(nbPages));
        QCOMPARE(arret->barre, arret->page - 1);
        QCOMPARE(arret->barreMax, nbPages);
        QCOMPARE(arret->proprietaire, static_cast<QWidget*>(imp.appli.Frame()));
        QVERIFY(arret->modal);
        QVERIFY2(arret->page < nbPages, qPrintable(QString::number(arret->page)));
        // The pages before the one shown, as the whole print has them.
        QCOMPARE(pages.size(), arret->page - 1);
        QCOMPARE(pages, toutes.mid(0, arret->page - 1));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(imp.appli.Vue()->NbLignesImpression(), 0);
        QCOMPARE(imp.imprime(3), toutes);
    }

    // Printed from the preview, the progress shows over the preview; a print
    // stopped there leaves the preview open, to print again.
    void annulationDepuisLApercu()
    {
        Impression imp;
        imp.appli.Frame()->Imprimante()->setPageSize(QPageSize(QPageSize::A6));
        achatsNumerotes(300);
        auto arret = std::make_shared<Arret>();
        bool ouvert = false;
        QWidget* apercu = nullptr;
        QStringList arretees, entieres;
        imp.apercu(1, [&](CApercuImpression* dlg) {
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            apercu = dlg;
            arreteApres(2, "Annuler", arret);
            QAction* imprimer = action(dlg, QCoreApplication::translate("QPrintPreviewDialog", "Print"));
            imprimer->trigger();
            ouvert = dlg->isVisible();
            arretees = pagesPdf(imp.pdf);
            imprimer->trigger();
            entieres = pagesPdf(imp.pdf);
        });
        QVERIFY(arret->vu);
        QCOMPARE(arret->page, 2);
        QCOMPARE(arret->proprietaire, apercu);
        QVERIFY(ouvert);
        QCOMPARE(arretees.size(), arret->page - 1);
        QCOMPARE(entieres.size(), imp.appli.Vue()->NbPagesImpression());
        QCOMPARE(arretees, entieres.mid(0, arret->page - 1));
    }

    // An empty cellar prints one page: the title, "Page 1/1", the rule.
    void caveVide()
    {
        Impression imp;
        const QStringList pages = imp.imprime(6);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(lignes(pages[0]).size(), 1);
        QVERIFY(lignes(pages[0])[0].startsWith("LISTE DES VINS (par Robe) "));
        QVERIFY(lignes(pages[0])[0].endsWith(" Page 1/1"));
        QCOMPARE(imp.appli.Vue()->NbLignesImpression(), 0);
    }

    // A file the print cannot write is refused before Qt opens it (Qt
    // would empty it, or wait for ever on a pipe): the cellar open here,
    // by its name, a link, a second name or its journal; a pipe, a folder,
    // a device. Told at once, nothing written there; the cellar goes on,
    // and the next print to a file of its own prints.
    void fichierRefuse_data()
    {
        QTest::addColumn<QString>("nom"); // in the cellar's folder, or a path
        QTest::addColumn<bool>("cave");
        QTest::addColumn<bool>("vraieBoite");
        QTest::newRow("la cave") << "Tonnelix.mdb" << true << false;
        QTest::newRow("la cave, vraie boîte") << "Tonnelix.mdb" << true << true;
        QTest::newRow("lien vers la cave") << "lien.pdf" << true << false;
        QTest::newRow("second nom de la cave") << "second.pdf" << true << false;
        QTest::newRow("journal de la cave") << "Tonnelix.mdb-wal" << true << false;
        QTest::newRow("tube nommé") << "tube.pdf" << false << false;
        QTest::newRow("tube nommé, vraie boîte") << "tube.pdf" << false << true;
        QTest::newRow("dossier") << "dossier.pdf" << false << false;
        QTest::newRow("/dev/zero") << "/dev/zero" << false << false;
    }
    void fichierRefuse()
    {
        QFETCH(QString, nom);
        QFETCH(bool, cave);
        QFETCH(bool, vraieBoite);
        Impression imp;
        quatreAchats();
        const QString base = g_pAccesBase->Chemin();
        const QString d = QFileInfo(base).absolutePath();
        QVERIFY(QFile::link(base, d + "/lien.pdf"));
        QCOMPARE(::link(QFile::encodeName(base).constData(), QFile::encodeName(d + "/second.pdf").constData()), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/tube.pdf").constData(), 0600), 0);
        QVERIFY(QDir(d).mkdir("dossier.pdf"));
        const QString chemin = nom.startsWith('/') ? nom : d + "/" + nom;
        struct stat avant {};
        QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &avant), 0);
        QPrinter* p = imp.appli.Frame()->Imprimante();
        p->setOutputFileName(chemin);
        QElapsedTimer chrono;
        CTonnelixView::FixeDialogueImpression([&](QPrinter*, int) {
            chrono.start();
            return true;
        });
        std::unique_ptr<Fixture::Repondeur> r;
        std::unique_ptr<Fixture::BoitesReelles> reelles;
        if (vraieBoite)
            reelles = std::make_unique<Fixture::BoitesReelles>(200);
        else
            r = std::make_unique<Fixture::Repondeur>();
        choisitOrdre(1);
        imp.appli.Frame()->ExecuteCommande(CMainFrame::ID_FILE_PRINT);
        QVERIFY2(chrono.isValid() && chrono.elapsed() < 1000 + (vraieBoite ? 200 : 0),
                 qPrintable(QString::number(chrono.elapsed())));
        const QString texte = (cave ? QString("« %1 » est un fichier de votre cave, ouverte dans Tonnelix : "
                                              "l'impression ne peut pas l'écrire à sa place.")
                                    : QString("« %1 » n'est pas un fichier ordinaire (c'est un dossier, un tube ou un "
                                              "périphérique) : l'impression ne peut pas l'écrire."))
                                  .arg(chemin)
            + "\nRien n'a été imprimé : choisissez un autre fichier.";
        if (vraieBoite) {
            // The order dialog, then the box.
            QCOMPARE(reelles->vues.size(), 2);
            QCOMPARE(reelles->vues[1].texte, texte);
            QCOMPARE(reelles->vues[1].titre, QString("Erreur"));
            QCOMPARE(reelles->vues[1].classeProprietaire, QString("CMainFrame"));
        } else {
            QCOMPARE(r->Textes(), QStringList{texte});
        }
        reelles.reset();
        r.reset();
        struct stat apres {};
        QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &apres), 0);
        QCOMPARE(apres.st_ino, avant.st_ino);
        QCOMPARE(apres.st_mode, avant.st_mode);
        QCOMPARE(apres.st_size, avant.st_size);
        QCOMPARE(imp.appli.Vue()->NbLignesImpression(), 0);
        QCOMPARE(Fixture::CaveVivante({"Étoile", "Zénith", "abbaye", "Moulin"}), QString());
        p->setOutputFileName(imp.pdf);
        CTonnelixView::FixeDialogueImpression([](QPrinter*, int) { return true; });
        QCOMPARE(imp.imprime(1).size(), 1);
    }

    // Cancelling the order or the print dialog prints nothing.
    void annulations()
    {
        Impression imp;
        quatreAchats();
        QVERIFY(imp.imprime(0).isEmpty());
        QVERIFY(!QFile::exists(imp.pdf));
        QVERIFY(imp.dernieresPages.isEmpty());
        imp.dialogueRepond = false;
        QVERIFY(imp.imprime(2).isEmpty());
        QVERIFY(!QFile::exists(imp.pdf));
        QCOMPARE(imp.dernieresPages, QList<int>{1});
        QCOMPARE(imp.appli.Vue()->NbLignesImpression(), 0);
    }

    // Ctrl+P reaches the view's printing, through Qt's own print dialog.
    void ctrlPEtLeVraiDialogue()
    {
        Impression imp;
        CTonnelixView::FixeDialogueImpression({});
        quatreAchats();
        QFile::remove(imp.pdf);
        auto ordreVu = std::make_shared<bool>(false);
        auto impressionVue = std::make_shared<bool>(false);
        choisitOrdre(3, ordreVu);
        Fixture::QuandDialogue([impressionVue](QWidget* w) {
            auto* dlg = qobject_cast<QPrintDialog*>(w);
            if (!dlg)
                return false;
            *impressionVue = true;
            Fixture::Capture(dlg, "dialogue_impression");
            dlg->accept();
            return true;
        });
        // Keys reach the frame's shortcuts when it is the active window.
        imp.appli.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(imp.appli.Frame()));
        QTreeWidget* arbre = imp.appli.Vue()->Arbre();
        arbre->setFocus();
        QTest::keySequence(arbre, QKeySequence("Ctrl+P"));
        QVERIFY(*ordreVu);
        QVERIFY(*impressionVue);
        const QStringList pages = pagesPdf(imp.pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(lignes(pages[0]).value(0).startsWith("LISTE DES VINS (par Type)"));
    }

    // The print dialog's own button for a file opens Qt's file dialog: it
    // lists the cellar's folder (the cellar, its journal, the engine's
    // shared memory) without the engine losing a lock, and the file chosen
    // there is the one printed.
    void boutonFichierDuVraiDialogue()
    {
        Impression imp;
        CTonnelixView::FixeDialogueImpression({});
        quatreAchats();
        const QString base = g_pAccesBase->Chemin();
        const QString dossierCave = QFileInfo(base).absolutePath();
        QVERIFY(dossierCave != QFileInfo(imp.pdf).absolutePath());
        const QString shm = base + "-shm";
        const int avantShm = Fixture::Verrous(shm);
        const int avantCave = Fixture::Verrous(base);
        QVERIFY(avantShm > 0);
        const QString choisi = dossierCave + "/choisi.pdf";
        auto liste = std::make_shared<bool>(false);
        auto nomChoisi = std::make_shared<bool>(false);
        auto imprime = std::make_shared<bool>(false);
        choisitOrdre(1);
        Fixture::QuandDialogue([=](QWidget* w) {
            auto* dlg = qobject_cast<QPrintDialog*>(w);
            if (!dlg)
                return false;
            Fixture::QuandDialogue([=](QWidget* w) {
                auto* fichiers = qobject_cast<QFileDialog*>(w);
                if (!fichiers)
                    return false;
                fichiers->setDirectory(dossierCave);
                *liste = QTest::qWaitFor(
                    [&] {
                        return Fixture::ListeAvecGenre(fichiers, {base, shm, base + "-wal"});
                    },
                    10000);
                // The name written in its field, as the user types it:
                // selectFile leaves alone a field that has the focus, which
                // it has once the dialog is active.
                auto* nom = fichiers->findChild<QLineEdit*>("fileNameEdit");
                if (!nom)
                    return false;
                nom->setText(choisi);
                *nomChoisi = fichiers->selectedFiles() == QStringList{choisi};
                QTest::mouseClick(fichiers->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save),
                                  Qt::LeftButton);
                return true;
            });
            auto* bouton = dlg->findChild<QToolButton*>("fileBrowser");
            if (!bouton)
                return false;
            QTest::mouseClick(bouton, Qt::LeftButton);
            *imprime = dlg->findChild<QLineEdit*>("filename")->text() == choisi;
            QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return true;
        });
        imp.appli.Frame()->ExecuteCommande(CMainFrame::ID_FILE_PRINT);
        QVERIFY2(*liste, "the file dialog never listed the cellar's files");
        QVERIFY(*nomChoisi);
        QVERIFY(*imprime);
        QCOMPARE(Fixture::Verrous(shm), avantShm);
        QCOMPARE(Fixture::Verrous(base), avantCave);
        QCOMPARE(Fixture::CaveVivante({"Étoile", "Zénith", "abbaye", "Moulin"}), QString());
        const QStringList pages = pagesPdf(choisi);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(nomsListes(pages[0]).size(), 4);
    }

    // The preview offers what Qt's preview offers, with its texts, and
    // shows the pages of the list; it prints nothing to the file.
    void apercu()
    {
        Impression imp;
        imp.appli.Frame()->Imprimante()->setPageSize(QPageSize(QPageSize::A6));
        quatreAchats();
        for (int i = 1; i <= 30; ++i) {
            Fixture::Achat a;
            a.nom = QString("Vin %1").arg(i, 3, 10, QChar('0'));
            Fixture::AjouteAchat(a);
        }
        QPrintPreviewDialog qt;
        int nbPages = -1;
        imp.apercu(6, [&](CApercuImpression* dlg) {
            nbPages = dlg->NbPages();
            QCOMPARE(dlg->windowTitle(), qt.windowTitle());
            QCOMPARE(textesActions(dlg), textesActions(&qt));
            dlg->resize(900, 700);
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            QCOMPARE(dlg->findChild<QLabel*>("nombrePages")->text(), QString("/ %1").arg(nbPages));
            action(dlg, qt.findChild<QAction*>("fitPageAction")->text())->trigger();
            action(dlg, QCoreApplication::translate("QPrintPreviewDialog", "Next page"))->trigger();
            QCOMPARE(dlg->PageCourante(), 2);
            QCOMPARE(dlg->findChild<QLineEdit*>("numeroPage")->text(), QString("2"));
            QTRY_VERIFY(dlg->Dessins().value(1) > 0);
            Fixture::Capture(dlg, "apercu_impression");
        });
        QCOMPARE(nbPages, imp.appli.Vue()->NbPagesImpression());
        QVERIFY(nbPages >= 2);
        QVERIFY(!QFile::exists(imp.pdf));
        QCOMPARE(imp.appli.Vue()->NbLignesImpression(), 0);
    }

    // The preview lays the pages out once and draws only the pages shown:
    // at its opening, at a zoom, at a change of page, of orientation.
    void apercuDessineLesPagesVues()
    {
        Impression imp;
        QPrinter* p = imp.appli.Frame()->Imprimante();
        p->setPageSize(QPageSize(QPageSize::A6));
        achatsNumerotes(400);
        imp.apercu(1, [&](CApercuImpression* dlg) {
            dlg->resize(800, 600);
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            QTRY_VERIFY(dlg->Dessins().value(0) > 0);
            const int n = dlg->NbPages();
            QVERIFY2(n > 15, qPrintable(QString::number(n)));
            QCOMPARE(n, imp.appli.Vue()->NbPagesImpression());
            QVERIFY2(pagesDessinees(dlg).size() <= 3, qPrintable(QString::number(pagesDessinees(dlg).size())));
            dlg->FixeZoom(dlg->Zoom() * 2);
            dlg->AllerPage(n);
            QCOMPARE(dlg->PageCourante(), n);
            QTRY_VERIFY(dlg->Dessins().value(n - 1) > 0);
            QVERIFY(pagesDessinees(dlg).size() <= 6);
            // Landscape: the pages laid out again, for the new page.
            action(dlg, QCoreApplication::translate("QPrintPreviewDialog", "Landscape"))->trigger();
            QTRY_VERIFY(dlg->Dessins().value(dlg->PageCourante() - 1) > 0);
            QCOMPARE(p->pageLayout().orientation(), QPageLayout::Landscape);
            QVERIFY(dlg->NbPages() > n);
            QCOMPARE(dlg->NbPages(), imp.appli.Vue()->NbPagesImpression());
            QVERIFY(pagesDessinees(dlg).size() <= 4);
            // Every page in view draws every page, once each at least.
            dlg->FixeMode(CApercuImpression::ToutesLesPages);
            QTRY_COMPARE(pagesDessinees(dlg).size(), dlg->NbPages());
        });
    }

    // Printing from the preview, after its last page was shown first,
    // prints every page as the print command does.
    void apercuPuisImpression()
    {
        Impression imp;
        imp.appli.Frame()->Imprimante()->setPageSize(QPageSize(QPageSize::A6));
        achatsNumerotes(40);
        const QStringList directes = imp.imprime(1);
        QVERIFY(directes.size() >= 3);
        QFile::remove(imp.pdf);
        bool ferme = false;
        imp.apercu(1, [&](CApercuImpression* dlg) {
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            dlg->AllerPage(dlg->NbPages());
            QTRY_VERIFY(dlg->Dessins().value(dlg->NbPages() - 1) > 0);
            action(dlg, QCoreApplication::translate("QPrintPreviewDialog", "Print"))->trigger();
            ferme = !dlg->isVisible();
        });
        QVERIFY(ferme);
        QCOMPARE(pagesPdf(imp.pdf), directes);
        QCOMPARE(imp.dernieresPages.last(), directes.size());
    }

    // A text longer than its place in the line is cut there: the other
    // fields of the line (the vintage and the stock above all) are printed,
    // and no text runs past the right end of the rule.
    void textesLongs()
    {
        Impression imp;
        const int type = Fixture::AjouteType(QString("Type ") + QString(90, 'y'), "Bordeaux", "0");
        struct Cas {
            QString nom, cru, proprietaire;
            int millesime, stock;
        };
        const QString nomLong = "Nom " + QString(146, 'n');
        const QString cruLong = "Cru " + QString(126, 'c');
        const QString propLong = "Prop " + QString(115, 'p');
        const QList<Cas> cas{{nomLong, cruLong, propLong, 2001, 3},
                             {"Court", cruLong, "Martin", 2002, 12345},
                             {nomLong, "Village", "Durand", 2003, 7}};
        for (const Cas& c : cas) {
            Fixture::Achat a;
            a.nom = c.nom;
            a.cru = c.cru;
            a.proprietaire = c.proprietaire;
            a.millesime = c.millesime;
            a.stock = c.stock;
            a.relType = type;
            Fixture::AjouteAchat(a);
        }
        const QStringList pages = imp.imprime(2);
        QCOMPARE(pages.size(), 1);
        const QStringList l = lignes(pages[0]);
        QCOMPARE(l.size(), 1 + 3 * 3);
        for (int k = 0; k < 3; ++k) {
            const Cas& c = cas[k];
            const QStringList nom = l[1 + 3 * k].split(' ');
            const QStringList annee = l[2 + 3 * k].split(' ');
            const QStringList prop = l[3 + 3 * k].split(' ');
            // The start of each text, and the field after it.
            QVERIFY2(l[1 + 3 * k].startsWith(c.nom.left(30)), qPrintable(l[1 + 3 * k]));
            QVERIFY2(l[1 + 3 * k].contains(" " + c.cru.left(30)), qPrintable(l[1 + 3 * k]));
            if (c.cru == "Village")
                QCOMPARE(nom.last(), QString("Village"));
            QCOMPARE(annee.value(0), QString::number(c.millesime));
            QVERIFY2(l[2 + 3 * k].contains(" Type yyyy"), qPrintable(l[2 + 3 * k]));
            QVERIFY2(l[3 + 3 * k].startsWith(c.proprietaire.left(30)), qPrintable(l[3 + 3 * k]));
            QCOMPARE(prop.last(), QString::number(c.stock));
        }
        // Nothing to the right of the rule's end, where "Page 1/1" ends.
        const QList<Mot> mots = motsPdf(imp.pdf);
        double fin = 0;
        for (const Mot& m : mots)
            if (m.texte == "1/1")
                fin = m.x + m.largeur;
        QVERIFY(fin > 0);
        for (const Mot& m : mots)
            QVERIFY2(m.x + m.largeur <= fin + 0.5, qPrintable(m.texte));
        // The preview draws the same cut lines.
        imp.apercu(2, [&](CApercuImpression* dlg) {
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
            dlg->AjustePage();
            QTRY_VERIFY(dlg->Dessins().value(0) > 0);
            Fixture::Capture(dlg, "apercu_textes_longs");
            // The page as the preview draws it, on a device of its own:
            // nothing dark right of the rule's end.
            QPrinter* p = imp.appli.Frame()->Imprimante();
            const QSize taille = p->pageRect(QPrinter::DevicePixel).size().toSize() / 4;
            QImage image(taille, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter peintre(&image);
            peintre.scale(0.25, 0.25);
            imp.appli.Vue()->SourceApercu().dessinePage(peintre, 1);
            peintre.end();
            auto sombre = [&](int x, int y) { return qGray(image.pixel(x, y)) < 220; };
            int finRegle = 0, plusLongue = 0;
            int droite = 0;
            for (int y = 0; y < image.height(); ++y) {
                int debut = -1;
                for (int x = 0; x < image.width(); ++x) {
                    if (!sombre(x, y)) {
                        debut = -1;
                        continue;
                    }
                    droite = std::max(droite, x);
                    if (debut < 0)
                        debut = x;
                    if (x - debut > plusLongue) {
                        plusLongue = x - debut;
                        finRegle = x;
                    }
                }
            }
            QVERIFY(plusLongue > image.width() / 2);
            QVERIFY2(droite <= finRegle + 1, qPrintable(QString("%1 > %2").arg(droite).arg(finRegle)));
        });
    }

    // Letters wider than a column (ideographs, drawn by a fallback font or
    // as boxes) are measured: the text is cut to its place, and the next
    // field is printed after it, within the rule.
    void lettresLarges()
    {
        // Without such a font they are drawn as boxes one column wide, and
        // the text read back from the PDF has none of them.
        QVERIFY2(!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty(),
                 "no font with ideographs (scripts/deps.sh installs fonts-droid-fallback)");
        Impression imp;
        Fixture::Achat a;
        a.nom = QString::fromUtf8("葡萄酒").repeated(10);
        a.cru = "Village";
        a.proprietaire = QString::fromUtf8("東京").repeated(30);
        a.stock = 7;
        a.relType = Fixture::AjouteType("Bordeaux", "Pauillac", "0");
        Fixture::AjouteAchat(a);
        const QStringList pages = imp.imprime(1);
        QCOMPARE(pages.size(), 1);
        const QList<Mot> mots = motsPdf(imp.pdf);
        double fin = 0;
        const Mot* village = nullptr;
        for (const Mot& m : mots) {
            if (m.texte == "1/1")
                fin = m.x + m.largeur;
            if (m.texte == "Village")
                village = &m;
        }
        QVERIFY(fin > 0);
        QVERIFY(village);
        for (const Mot& m : mots) {
            QVERIFY2(m.x + m.largeur <= fin + 0.5, qPrintable(m.texte));
            // The cut name ends before the growth.
            if (m.texte.startsWith(QString::fromUtf8("葡")))
                QVERIFY2(m.x + m.largeur <= village->x, qPrintable(m.texte));
        }
        const QStringList l = lignes(pages[0]);
        QVERIFY2(l.value(3).endsWith(" 7"), qPrintable(l.value(3)));
    }

    // The order by name sorts with each name's collation key as the
    // French comparison does, names differing only in case included.
    void ordreFrancaisParCles()
    {
        Impression imp;
        const QStringList noms{"moulin", "Médoc", "Moulis-en-Médoc", "éclair", "Escargot",
                               "Moulin", "MÉDOC", "zèbre",           "Zebre",  "œuf",
                               "Oeuf",   "1er",   "abbaye"};
        for (const QString& n : noms) {
            Fixture::Achat a;
            a.nom = n;
            Fixture::AjouteAchat(a);
        }
        QStringList attendu = noms;
        Texte::Trie(attendu);
        const QStringList pages = imp.imprime(1);
        QCOMPARE(pages.size(), 1);
        QStringList lus;
        const QStringList l = lignes(pages[0]);
        for (int i = 1; i < l.size(); i += 3)
            lus << l[i];
        QCOMPARE(lus, attendu);
    }
};

TONNELIX_TEST(TestImpression)
#include "tst_impression.moc"
