// Every modal dialog of the program, opened from its real command (a menu
// item, a page's button, a dialog's button), is owned by the window it is
// opened from: the frame, or the dialog that opens it. Its native window is
// transient for that window, so the window manager keeps it over it and
// centres it there. Qt's own print, page set-up and file dialogs too. Each
// asks for a title and a close button only.
#include "cellar/cpage1.h"
#include "cellar/cpage2.h"
#include "cellar/cpage5.h"
#include "cellar/dimage.h"
#include "cellar/dmajtype.h"
#include "cellar/drecherche.h"
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/db/accesbase.h"
#include "core/services/horloge.h"
#include "core/vuecave.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

namespace {

QString Classe(const QObject* o)
{
    // A null object gives "aucun", so an unowned dialog reads as "Class<aucun".
    return o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("aucun");
}

// "Class<Owner", the window it is transient for when that is not its
// owner's, and what its window asks for that a modal dialog should not.
QString Vu(QWidget* w)
{
    // The owner is the parent widget. The expected transient parent is the native window of the
    // owner's top-level window, or none when there is no owner.
    QWidget* proprietaire = w->parentWidget();
    QString t = Classe(w) + QLatin1Char('<') + Classe(proprietaire);
    const QWindow* transitoire = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    // The note is added only when the two windows differ. A dialog that is transient for its
    // owner's window shows just "Class<Owner".
    if (transitoire != (proprietaire ? proprietaire->window()->windowHandle() : nullptr)) {
        QString de = QStringLiteral("aucune");
        // The top-level widget whose native window is the transient parent is named; "aucune"
        // stays when there is no transient parent.
        for (QWidget* f : QApplication::topLevelWidgets())
            if (transitoire && f->windowHandle() == transitoire)
                de = Classe(f);
        t += QStringLiteral(" (transitoire pour %1)").arg(de);
    }
    // What its native window asks of the window manager: the dialog type,
    // a title and a close button, neither minimise nor maximise (a modal
    // window put away would leave its owner blocked with nothing to show).
    const Qt::WindowFlags drapeaux = w->windowHandle() ? w->windowHandle()->flags() : w->windowFlags();
    // The mask keeps only the window type; a plain Qt::Window, for example, gets the "not a
    // dialog" note.
    if ((drapeaux & Qt::WindowType_Mask) != Qt::Dialog)
        t += QStringLiteral(" (pas du type dialogue)");
    if (!(drapeaux & Qt::WindowTitleHint) || !(drapeaux & Qt::WindowCloseButtonHint))
        t += QStringLiteral(" (sans titre ou fermeture)");
    if (drapeaux & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        t += QStringLiteral(" (réduire ou agrandir)");
    return t;
}

// A user at the real dialogs: each modal window that shows is noted (Vu),
// then gets what the road asks of its class, else is closed. Message boxes
// get Yes, else OK, and are not noted.
class Usager : public QObject {
public:
    // Steps are keyed by class name as Classe gives it. vus holds one Vu string per
    // non-message-box modal, in the order they showed.
    QHash<QString, std::function<void(QDialog*)>> actions;
    QStringList vus;

    Usager()
    {
        // The timer polls every 20 ms, and it also runs inside the nested modal loops that the
        // steps open.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // Each modal widget is handled only once. Because QPointer clears itself when the
            // widget is deleted, a new widget at the same address is not skipped.
            if (!w || !w->isVisible() || m_vus.contains(w))
                return;
            m_vus << w;
            // Out of this slot: what the step opens runs its own loop, in
            // which this timer goes on.
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                QAbstractButton* b = box->button(QMessageBox::Yes);
                // The click is queued with the box as context, so it never runs if the box is gone
                // first.
                QTimer::singleShot(0, box, [box, b] { (b ? b : box->button(QMessageBox::Ok))->click(); });
                return;
            }
            vus << Vu(w);
            auto* dlg = qobject_cast<QDialog*>(w);
            // A class with no step gets an empty function, and its dialog is simply rejected.
            const auto action = actions.value(Classe(w));
            QTimer::singleShot(0, w, [dlg, action] {
                if (action)
                    action(dlg);
                else
                    dlg->reject();
            });
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    // These are the modal widgets already handled; this list is separate from vus, which holds
    // only the noted descriptions.
    QList<QPointer<QWidget>> m_vus;
};

// The first toolbar action whose text matches exactly, or null if none does.
QAction* ActionDe(QWidget* w, const QString& texte)
{
    for (const QToolBar* b : w->findChildren<QToolBar*>())
        for (QAction* a : b->actions())
            if (a->text() == texte)
                return a;
    return nullptr;
}

// The purchase shown on page 1: its vintage picked in the tree, then the
// purchase in the list.
bool MontreAchat(Fixture::Appli& appli, const QString& nom)
{
    QTreeWidget* arbre = appli.Vue()->Arbre();
    QTreeWidgetItem* noeud = nullptr;
    // The last item in the tree reading "2015" is kept.
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
        if ((*it)->text(0) == QLatin1String("2015"))
            noeud = *it;
    if (!noeud)
        return false;
    // Every ancestor is expanded and the item scrolled into view; only then does visualItemRect
    // give a point that a click can reach.
    for (QTreeWidgetItem* p = noeud->parent(); p; p = p->parent())
        p->setExpanded(true);
    arbre->scrollToItem(noeud);
    QTest::mouseClick(arbre->viewport(), Qt::LeftButton, {}, arbre->visualItemRect(noeud).center());
    QTreeWidget* liste = g_pPage1->m_ListeVin;
    // value(0) gives null when no row matches the name, so the function returns false.
    QTreeWidgetItem* achat = liste->findItems(nom, Qt::MatchExactly).value(0);
    if (!achat)
        return false;
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(achat).center());
    return true;
}

// A full click comes first, then press, double-click and release at the same point, following the
// order of events a real double click delivers.
void DoubleClic(QAbstractItemView* liste, const QPoint& p)
{
    QWidget* vue = liste->viewport();
    QTest::mouseClick(vue, Qt::LeftButton, {}, p);
    QTest::mousePress(vue, Qt::LeftButton, {}, p);
    QTest::mouseDClick(vue, Qt::LeftButton, {}, p);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, p);
}

} // namespace

// The fixed clock puts "today" in 2030, which page 3 relies on.
class TestProprietaires : public QObject {
    Q_OBJECT
    // A year later than the starter ratings: page 3 offers to add one.
    const Fixture::HorlogeFixee m_horloge{QDateTime(QDate(2030, 6, 15), QTime(10, 30))};

private slots:
    void init()
    {
        // Settings are cleared and the French locale is set before each row.
        Fixture::EffaceReglages();
        QLocale::setDefault(QLocale(QLocale::French));
    }

    // attendus lists one "Class<Owner" per modal dialog, in the order it must appear; message
    // boxes are not listed.
    void proprietaires_data()
    {
        QTest::addColumn<int>("commande");   // a command of the frame, else 0
        QTest::addColumn<QString>("bouton"); // else "page:button" or a road of a page
        QTest::addColumn<QStringList>("attendus");
        const QString cadre = QStringLiteral("<CMainFrame");
        // seul gives a single dialog owned by the frame.
        const auto seul = [&](const char* classe) { return QStringList{QLatin1String(classe) + cadre}; };
        const struct {
            const char* nom;
            int id;
            const char* classe;
        } commandes[] = {
            {"options", 32771, "CDOption"},
            {"à propos", 57664, "CAboutDlg"},
            {"mise en page", 57606, "QPageSetupDialog"},
            {"ajout vin", 32831, "CDAjoutVin"},
            {"ajout cru", 32776, "CDAjout"},
            {"ajout appellation", 32780, "CDAjout"},
            {"ajout plat", 32815, "CDAjoutPlat"},
            {"ajout domaine", 32817, "CDDomaines"},
            {"modif vin", 32832, "CDAjoutVin"},
            {"modif cru", 228, "CDModifVAT"},
            {"modif appellation", 229, "CDModifVAT"},
            {"modif plat", 32816, "CDModifPlat"},
            {"modif domaine", 32818, "CDDomaines"},
            {"mise à jour du rangement", 32806, "CDMajRange"},
            {"visualisation des rangements", 32802, "CDRayonnage"},
            {"vins à boire", 32813, "CDAboire"},
            {"vins à boire (barre)", 32800, "CDAboire"},
            {"restauration", 32812, "CDRestauration"},
        };
        for (const auto& c : commandes)
            QTest::newRow(c.nom) << c.id << QString() << seul(c.classe);
        // CDRayonnage opens from the double click in CDRecherche's step, so its owner is
        // CDRecherche.
        QTest::newRow("recherche, puis son rangement")
            << 32808 << QString() << QStringList{"CDRecherche" + cadre, "CDRayonnage<CDRecherche"};
        QTest::newRow("import") << 32777 << QString() << QStringList{"QFileDialog" + cadre, "CDChoixImport" + cadre};
        QTest::newRow("export") << 32787 << QString() << QStringList{"QFileDialog" + cadre, "CDChoixImport" + cadre};
        QTest::newRow("impression") << 57607 << QString() << QStringList{"CDChoixImp" + cadre, "QPrintDialog" + cadre};
        // The preview's step triggers page set-up and then print, each owned by the preview
        // itself.
        QTest::newRow("aperçu, sa mise en page, son impression")
            << 57609 << QString()
            << QStringList{"CDChoixImp" + cadre, "CApercuImpression" + cadre, "QPageSetupDialog<CApercuImpression",
                           "QPrintDialog<CApercuImpression"};

        // "page:name" uses a page number counted from 1, and a button's object name, or "liste"
        // for a double click on page 1's list.
        QTest::newRow("page 1, modification") << 0 << "1:1129" << seul("CDModifVin");
        QTest::newRow("page 1, image, son fichier")
            << 0 << "1:1234" << QStringList{"CDImage" + cadre, "QFileDialog<CDImage"};
        QTest::newRow("page 1, plats") << 0 << "1:1260" << seul("CDAssoVinPlat");
        QTest::newRow("page 1, double clic") << 0 << "1:liste" << seul("CDRayonnage");
        QTest::newRow("page 1, sortie") << 0 << "1:1070" << seul("CDRayonnage");
        QTest::newRow("page 2, image, son fichier")
            << 0 << "2:m_BImage" << QStringList{"CDImage" + cadre, "QFileDialog<CDImage"};
        QTest::newRow("page 2, achat") << 0 << "2:m_BEnreg" << seul("CDRayonnage");
        QTest::newRow("page 3, ajout d'une année") << 0 << "3:1136" << seul("CDAjoutAnnee");
        QTest::newRow("page 3, modification d'une année") << 0 << "3:1129" << seul("CDAjoutAnnee");
        QTest::newRow("page 4, vins à boire") << 0 << "4:1109" << seul("CDAboire");
        for (const char* b : {"1247", "1122", "1123", "1124", "1125", "1248", "1127"})
            QTest::addRow("page 5, caractéristique %s", b) << 0 << QStringLiteral("5:") + b << seul("CDMajType");
        QTest::newRow("page 5, plats associés, nouveau plat")
            << 0 << "5:1126" << QStringList{"CDMajType" + cadre, "CDAjoutPlat<CDMajType"};
        QTest::newRow("page 5, vins pour un plat") << 0 << "5:1244" << seul("CDPlatVin");
        QTest::newRow("calculatrice, configuration") << 0 << "6:1021" << seul("CDConfig");
        QTest::newRow("calculatrice, formules") << 0 << "6:1085" << seul("CDStockFormule");
        QTest::newRow("calculatrice, formules +") << 0 << "6:1087" << seul("CDStockFormule");
    }
    void proprietaires()
    {
        QFETCH(int, commande);
        QFETCH(QString, bouton);
        QFETCH(QStringList, attendus);
        Fixture::Appli appli;
        // The country is added before the start, so page 2 offers "FR - FRANCE" when its combo
        // boxes are filled.
        if (bouton == QLatin1String("2:m_BEnreg")) {
            // The country of the purchase typed on page 2.
            CAccesBase b(appli.fichier.Chemin(), 1);
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
        }
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // A default purchase is added, and then the tree is rebuilt so that MontreAchat can find
        // "2015" and "Château Test".
        Fixture::AjouteAchat({});
        ReconstruitArbre();
        // The exchange file exists before the file dialog is shown, so the path typed into it
        // names a real file.
        QTemporaryDir dossier;
        const QString echange = dossier.path() + QStringLiteral("/cave-pocket.txt");
        {
            QFile fichier(echange);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
        }
        // Printing goes to a PDF in the temporary folder, so the print rows produce a file there.
        f->Imprimante()->setOutputFormat(QPrinter::PdfFormat);
        f->Imprimante()->setOutputFileName(dossier.path() + QStringLiteral("/liste.pdf"));

        Usager u;
        // Only a file dialog whose title contains "Tonnelix" gets the exchange file and is
        // accepted; any other file dialog, such as one for a wine's picture, is rejected.
        u.actions["QFileDialog"] = [echange](QDialog* d) {
            auto* fichiers = qobject_cast<QFileDialog*>(d);
            // The exchange file goes on; a wine's picture is not chosen.
            if (fichiers->windowTitle().contains(QLatin1String("Tonnelix"))) {
                // Typed as a user would: the model of the folder fills later.
                fichiers->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(echange);
                d->accept(); // through QDialog: QFileDialog hides it
            } else {
                fichiers->reject();
            }
        };
        u.actions["CDChoixImp"] = [](QDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>("1"), Qt::LeftButton);
        };
        // Each triggered action opens its own modal dialog, which Usager notes and closes before
        // the preview is rejected.
        u.actions["CApercuImpression"] = [](QDialog* d) {
            ActionDe(d, QCoreApplication::translate("QPrintPreviewDialog", "Page setup"))->trigger();
            ActionDe(d, QCoreApplication::translate("QPrintPreviewDialog", "Print"))->trigger();
            d->reject();
        };
        // The first result is double-clicked only when the search found rows; with none, only
        // CDRecherche itself is noted.
        u.actions["CDRecherche"] = [](QDialog* d) {
            auto* dlg = static_cast<CDRecherche*>(d);
            QTest::mouseClick(dlg->m_BRecherche, Qt::LeftButton);
            if (dlg->m_Liste->model()->rowCount() > 0)
                DoubleClic(dlg->m_Liste, dlg->m_Liste->visualRect(dlg->m_Liste->model()->index(0, 0)).center());
            dlg->reject();
        };
        u.actions["CDImage"] = [](QDialog* d) {
            // The browse button is clicked only when visible; its file dialog is then owned by
            // CDImage.
            if (QPushButton* parcourir = d->findChild<QPushButton*>("1233"); parcourir->isVisible())
                QTest::mouseClick(parcourir, Qt::LeftButton);
            d->reject();
        };
        u.actions["CDMajType"] = [](QDialog* d) {
            auto* dlg = static_cast<CDMajType*>(d);
            // The new-dish button shows only for some characteristics; when it does, CDAjoutPlat
            // opens with CDMajType as its owner.
            if (dlg->m_BNouveauPlat->isVisible())
                QTest::mouseClick(dlg->m_BNouveauPlat, Qt::LeftButton);
            d->reject();
        };

        if (commande) {
            f->Action(commande)->trigger();
        } else {
            // "5:1126" gives page index 4 and button "1126".
            const int page = bouton.section(':', 0, 0).toInt() - 1;
            const QString nom = bouton.section(':', 1);
            appli.Vue()->ActivePage(page);
            QWidget* w = appli.Vue()->Page(page);
            // Page 1's buttons act on a selected purchase, so one is selected before any click
            // there.
            if (page == 0)
                QVERIFY(MontreAchat(appli, QStringLiteral("Château Test")));
            // A quantity of 1 is entered, so the output button has something to act on.
            if (page == 0 && nom == QLatin1String("1070"))
                g_pPage1->m_pNbSortie->setText(QStringLiteral("1"));
            if (page == 1 && nom == QLatin1String("m_BEnreg")) {
                CPage2* p2 = g_pPage2;
                // setCurrentIndex does not emit activated, so it is emitted by hand. findText
                // returns -1 for a missing entry, and that makes the check fail.
                const auto choisit = [](QComboBox* cb, const QString& t) {
                    const int i = cb->findText(t);
                    cb->setCurrentIndex(i);
                    emit cb->activated(i);
                    return i >= 0;
                };
                QVERIFY(choisit(p2->m_CbPays, "FR - FRANCE") && choisit(p2->m_CbVin, "Jura")
                        && choisit(p2->m_CbAppellation, "L'Étoile") && choisit(p2->m_CbMillesime, "2019"));
                p2->m_CbNom->lineEdit()->setText(QStringLiteral("Château d'Arlay"));
                p2->m_NbBouteilles->setText(QStringLiteral("6"));
                p2->m_Montant->setText(QStringLiteral("12.50"));
                p2->m_Jour->setText(QStringLiteral("5"));
                p2->m_Mois->setText(QStringLiteral("11"));
                p2->m_Annee->setText(QStringLiteral("2023"));
            }
            // Page 5's buttons need a type selected, so the first type is clicked first.
            if (page == 4) {
                auto* p5 = static_cast<CPage5*>(w);
                QTreeWidgetItem* type = p5->m_ListeType->topLevelItem(0);
                QVERIFY(type);
                QTest::mouseClick(p5->m_ListeType->viewport(), Qt::LeftButton, {},
                                  p5->m_ListeType->visualItemRect(type).center());
                QVERIFY(!p5->m_TypeSelectionne.isEmpty());
            }
            if (nom == QLatin1String("liste")) {
                QTreeWidget* liste = g_pPage1->m_ListeVin;
                DoubleClic(liste, liste->visualItemRect(liste->topLevelItem(0)).center());
            } else {
                auto* b = w->findChild<QPushButton*>(nom);
                // Only a visible button can be clicked as a user would; the message names the
                // button that was not found.
                QVERIFY2(b && b->isVisible(), qPrintable(nom));
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        // The check waits until every expected dialog has been noted in order; afterwards no modal
        // widget may still be open.
        QTRY_COMPARE(u.vus, attendus);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

TONNELIX_TEST(TestProprietaires)
#include "tst_proprietaires.moc"
