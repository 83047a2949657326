// A new user's road through the whole program, with real boxes and dialogs
// answered as they come: the wine list previewed and printed to PDF in two
// orders, a backup, a purchase changed, the backup restored and the old
// purchase back in the tree.
#include "cellar/cpage1.h"
#include "cellar/dchoiximp.h"
#include "cellar/dmodifvin.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/apercuimpression.h"
#include "core/app/sauvegarde.h"
#include "core/services/horloge.h"

#include <QComboBox>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace {

// Builds the slash-separated path of an item by walking up its parents and prepending each text,
// so a leaf "2015" under "Rouge" gives "Rouge/2015".
QString chemin(QTreeWidgetItem* n)
{
    QStringList t;
    for (; n; n = n->parent())
        t.prepend(n->text(0));
    return t.join('/');
}

// Lists the path of every item without children, in the tree iterator's order.
QStringList feuilles(QTreeWidget* arbre)
{
    QStringList r;
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if (!(*it)->childCount())
            r << chemin(*it);
    return r;
}

// Finds an action by the exact texts of its menu and its item, mnemonic ampersands included; it
// returns nullptr when none matches.
QAction* article(QMenuBar* barre, const QString& menu, const QString& texte)
{
    for (QAction* m : barre->actions())
        if (m->menu() && m->text() == menu)
            for (QAction* a : m->menu()->actions())
                if (a->text() == texte)
                    return a;
    return nullptr;
}

// Runs pdftotext in layout mode with its output on stdout, waiting up to 30 s; if it fails the
// text comes back empty and the callers' contains checks fail.
QString texteDuPdf(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Answers, as they come, the dialogs of one action: each step names the
// class it waits for and what it does with it; message boxes get OK and
// their texts are kept.
class Utilisateur : public QObject {
public:
    // One expected dialog: the class name matched with inherits, and what to do with the widget
    // once it is up.
    struct Etape {
        const char* classe;
        std::function<void(QWidget*)> faire;
    };
    // Steps are taken from the front; a list empty after an action means that all of its dialogs
    // came, in order.
    QList<Etape> etapes;
    QStringList boites;
    // Log of each step class taken and each dialog closed as unexpected, printed when a check
    // fails.
    QStringList vus;

    Utilisateur()
    {
        // Polls the active modal widget every 20 ms; the ticks keep running inside the modal loops
        // that block each trigger or click.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible())
                return;
            // Message boxes are answered with OK whatever the steps say, and their texts are kept
            // in boites.
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                boites << box->text();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            if (etapes.isEmpty() || !w->inherits(etapes.first().classe)) {
                // A dialog nobody waits for: the road went wrong; close it.
                if (++m_attente > 250) {
                    vus << QStringLiteral("inattendu:") + QString::fromLatin1(w->metaObject()->className());
                    w->close();
                    m_attente = 0;
                }
                return;
            }
            m_attente = 0;
            // The step is removed before it runs, so the next tick already waits for the following
            // dialog.
            const Etape e = etapes.takeFirst();
            vus << QString::fromLatin1(e.classe);
            // Out of this timer's slot: a box that the step's click opens
            // is answered by the next ticks.
            QTimer::singleShot(0, w, [e, w] { e.faire(w); });
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    int m_attente = 0;
};

} // namespace

class TestUtilisateur : public QObject {
    Q_OBJECT
private slots:
    void parcours()
    {
        // French locale, so that formatted texts match the French strings checked below.
        QLocale::setDefault(QLocale(QLocale::French));
        // The fixed clock makes the backup's file name predictable for the check after the backup.
        const Fixture::HorlogeFixee horloge(QDateTime(QDate(2026, 12, 16), QTime(10, 30)));
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        // The cellar holds three purchases.
        const int type = Fixture::Valeur("SELECT min([Index]) FROM TYPEVIN").toInt();
        const QString typeTexte = Fixture::Valeur("SELECT Type FROM TYPEVIN WHERE [Index] = ?", {type}).toString();
        for (const char* nom : {"Clos du Témoin", "Abbaye de Lérins", "Zéphyr"}) {
            Fixture::Achat a;
            a.nom = QString::fromUtf8(nom);
            a.relType = type;
            a.millesime = 2015;
            Fixture::AjouteAchat(a);
        }
        // Rebuilds the tree so the three purchases just added appear in it.
        ReconstruitArbre();
        // Temporary folder for the two PDFs, removed when the test ends.
        QTemporaryDir dossier;
        Utilisateur u;

        // Preview, ordered by name.
        u.etapes << Utilisateur::Etape{
            "CDChoixImp", [](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>("1"), Qt::LeftButton); }};
        // Shared so the copied step can store the page count where the test reads it once trigger
        // returns.
        auto pagesApercu = std::make_shared<int>(0);
        u.etapes << Utilisateur::Etape{"CApercuImpression", [pagesApercu](QWidget* w) {
                                           auto* apercu = qobject_cast<CApercuImpression*>(w);
                                           *pagesApercu = apercu->NbPages();
                                           w->resize(800, 600);
                                           apercu->AjustePage();
                                           QTest::qWait(50);
                                           Fixture::Capture(w, "parcours_apercu");
                                           qobject_cast<QDialog*>(w)->reject();
                                       }};
        article(f->menuBar(), "&Fichier", "Aperçu a&vant impression")->trigger();
        // Trigger returns only after the dialogs closed; an empty step list proves both came, and
        // the log is printed otherwise.
        QVERIFY2(u.etapes.isEmpty(), qPrintable(u.vus.join(',')));
        QCOMPARE(*pagesApercu, 1);

        // Printed to PDF by type, then by colour, through Qt's print dialog.
        const QStringList ordres{"1207", "1211"};
        // Two passes, each with its own PDF file; the radio button named in ordres picks the order
        // the title then shows.
        for (int i = 0; i < 2; ++i) {
            const QString pdf = dossier.path() + QString("/liste%1.pdf").arg(i + 1);
            QPrinter* imprimante = f->Imprimante();
            imprimante->setOutputFormat(QPrinter::PdfFormat);
            imprimante->setOutputFileName(pdf);
            const QString radio = ordres[i];
            u.etapes << Utilisateur::Etape{"CDChoixImp", [radio](QWidget* w) {
                                               QTest::mouseClick(w->findChild<QRadioButton*>(radio), Qt::LeftButton);
                                               QTest::mouseClick(w->findChild<QPushButton*>("1"), Qt::LeftButton);
                                           }};
            u.etapes << Utilisateur::Etape{"QPrintDialog", [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }};
            // Keys reach the frame's shortcuts when it is the active window.
            f->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f));
            QTreeWidget* arbre = appli.Vue()->Arbre();
            arbre->setFocus();
            // Ctrl+P sent to the focused tree reaches the frame's shortcut and opens the choice
            // dialog, then the print dialog.
            QTest::keySequence(arbre, QKeySequence("Ctrl+P"));
            QVERIFY2(u.etapes.isEmpty(), qPrintable(u.vus.join(',')));
            const QString texte = texteDuPdf(pdf);
            QVERIFY2(texte.contains(i == 0 ? "LISTE DES VINS (par Type)" : "LISTE DES VINS (par Robe)"),
                     qPrintable(texte));
            // The three purchases fit on a single page.
            QVERIFY(texte.contains("Page 1/1"));
            QVERIFY(texte.contains("Zéphyr"));
            QVERIFY(texte.contains(typeTexte));
            // Renders the first page at 60 dpi into the captures folder; the result is not
            // checked.
            QProcess::execute(
                "pdftoppm",
                {"-png", "-r", "60", "-f", "1", "-l", "1", pdf,
                 QCoreApplication::applicationDirPath() + QString("/captures/parcours_liste%1").arg(i + 1)});
        }

        // A backup.
        article(f->menuBar(), "&Outils", "Sauvegarde")->trigger();
        // The expected copy sits in the database's folder, named from the fixed clock's time.
        const QString copie = appli.fichier.Dossier() + "/Save202612161030.mdb";
        QCOMPARE(u.boites, QStringList{"Votre base à été sauvé sous :\n" + copie});
        QVERIFY2(!u.vus.join(',').contains("inattendu"), qPrintable(u.vus.join(',')));

        // The vintage of "Zéphyr" changed to 1999 through page 1.
        QTreeWidget* arbre = appli.Vue()->Arbre();
        QTreeWidgetItem* noeud2015 = nullptr;
        // Keeps the last item whose text is "2015"; its parents are expanded and it is scrolled
        // into view so that its rectangle can be clicked.
        for (QTreeWidgetItemIterator it(arbre); *it; ++it)
            if ((*it)->text(0) == "2015")
                noeud2015 = *it;
        QVERIFY(noeud2015);
        for (QTreeWidgetItem* p = noeud2015->parent(); p; p = p->parent())
            p->setExpanded(true);
        arbre->scrollToItem(noeud2015);
        // Clicking the vintage node fills page 1's list with the three purchases.
        QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud2015).center());
        QTreeWidget* liste = g_pPage1->m_ListeVin;
        QCOMPARE(liste->topLevelItemCount(), 3);
        QTreeWidgetItem* zephyr = liste->findItems("Zéphyr", Qt::MatchExactly).value(0);
        QVERIFY(zephyr);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(zephyr).center());
        u.etapes << Utilisateur::Etape{"CDModifVin", [](QWidget* w) {
                                           auto* dlg = qobject_cast<CDModifVin*>(w);
                                           dlg->m_CbMillesime->setCurrentIndex(dlg->m_CbMillesime->findText("1999"));
                                           QTest::mouseClick(dlg->m_BOk, Qt::LeftButton);
                                       }};
        // The step queued just above waits for the CDModifVin this button opens for the selected
        // wine.
        QTest::mouseClick(g_pPage1->findChild<QPushButton*>("1129"), Qt::LeftButton);
        QVERIFY2(u.etapes.isEmpty(), qPrintable(u.vus.join(',')));
        // After the change, some leaf path holds "/1999"; the whole list of leaves is printed when
        // none does.
        const QString feuille1999 = feuilles(arbre).filter("/1999").value(0);
        QVERIFY2(!feuille1999.isEmpty(), qPrintable(feuilles(arbre).join('\n')));

        // The backup restored: the old purchase is back in the tree.
        u.boites.clear();
        u.etapes << Utilisateur::Etape{"CDRestauration", [](QWidget* w) {
                                           auto* dlg = qobject_cast<CDRestauration*>(w);
                                           // Resized to its size hint before the first backup
                                           // listed is clicked and the dialog captured.
                                           dlg->resize(dlg->sizeHint());
                                           QTreeWidgetItem* l = dlg->m_ListSauvegarde->topLevelItem(0);
                                           QTest::mouseClick(dlg->m_ListSauvegarde->viewport(), Qt::LeftButton, {},
                                                             dlg->m_ListSauvegarde->visualItemRect(l).center());
                                           Fixture::Capture(dlg, "parcours_restauration");
                                           QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
                                       }};
        article(f->menuBar(), "&Outils", "Restauration")->trigger();
        QVERIFY2(u.etapes.isEmpty(), qPrintable(u.vus.join(',')));
        // The box names the copy the replaced cellar was kept as.
        QCOMPARE(u.boites.size(), 1);
        QVERIFY2(u.boites[0].startsWith("Votre base à été restaurer !\n\nLa base remplacée est gardée sous :\n")
                     && u.boites[0].contains("-avant-restauration.mdb\n"),
                 qPrintable(u.boites[0]));
        // After the restore no leaf holds "/1999", exactly one holds "/2015", and the database
        // gives 2015 again for Zéphyr.
        QVERIFY(feuilles(arbre).filter("/1999").isEmpty());
        QCOMPARE(feuilles(arbre).filter("/2015").size(), 1);
        QCOMPARE(Fixture::Valeur("SELECT Millesime FROM CAVE WHERE [Nom vin] = ?", {QString("Zéphyr")}).toInt(), 2015);
        // Everything expanded and the frame enlarged so the last capture shows the whole tree.
        for (QTreeWidgetItemIterator it(arbre); *it; ++it)
            (*it)->setExpanded(true);
        f->resize(1100, 700);
        QTest::qWait(50);
        Fixture::Capture(f, "parcours_apres_restauration");
    }
};

TONNELIX_TEST(TestUtilisateur)
#include "tst_utilisateur.moc"
