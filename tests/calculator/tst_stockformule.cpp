// Stored formulas: "&Stocke" into the first free slot, the dialog
// "Formules enregistrées" listing, picking and deleting by slot, and
// "&Ramène" / "&Ramène +" on the calculator page.
#include "calculator/dstockformule.h"
#include "calculator/numerelledlg.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/profil.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace {

// Reads slot i of the Formules group, whose keys are the slot numbers written as decimal text; the
// tests compare an emptied slot with a null QString.
QString valeur(int i) { return Profil::LitTexte(Profil::Formules, QString::number(i)); }
// Writes formula f into slot i under the same decimal key, so a test can lay out sparse slots,
// such as 0 and 2 with 1 left empty, before a dialog reads them.
void ecrit(int i, const QString& f) { Profil::EcritTexte(Profil::Formules, QString::number(i), f); }

// Collects the texts of the dialog's list in row order. The tests expect filled slots in ascending
// order with empty slots skipped: slots 3, 5 and 7 give three lines, and slots 0 and 2 give two.
QStringList lignes(const CDStockFormule& d)
{
    QStringList l;
    for (int i = 0; i < d.m_Liste->count(); ++i)
        l << d.m_Liste->item(i)->text();
    return l;
}

// Looks up a child QPushButton of w by its object name (findChild searches the whole tree under
// w); the dialogs name their buttons with texts such as IDOK, IDCANCEL or 1130.
QPushButton* bouton(QWidget* w, const char* nom) { return w->findChild<QPushButton*>(QString::fromLatin1(nom)); }

// Answers the dialog when it shows: selects the line (or none) and clicks
// the button.
void choisitDansDialogue(int ligne, const char* nomBouton, bool* vu = nullptr)
{
    // The handler returns false for any widget that is not a CDStockFormule and true once it has
    // answered one, so other windows shown meanwhile are passed over.
    Fixture::QuandDialogue([=](QWidget* w) {
        auto* d = qobject_cast<CDStockFormule*>(w);
        if (!d)
            return false;
        if (vu)
            *vu = true;
        // A negative row leaves the selection as the dialog opened it, so the click then acts on
        // whatever line the dialog shows as chosen, or on none.
        if (ligne >= 0)
            d->m_Liste->setCurrentRow(ligne);
        QTest::mouseClick(bouton(d, nomBouton), Qt::LeftButton);
        return true;
    });
}

} // namespace

class TestStockFormule : public QObject {
    Q_OBJECT
private slots:
    // The stored slots and the global g_FormuleChoisie would otherwise carry over from one test to
    // the next.
    void init()
    {
        Fixture::EffaceReglages();
        g_FormuleChoisie.clear();
    }

    void listeEtStockage()
    {
        // Slot 1 is left empty between two filled slots, so the list must skip it and storing must
        // fill that gap before going past the last slot.
        ecrit(0, "1+1");
        ecrit(2, "x*3");
        {
            CDStockFormule d;
            d.Initialise();
            d.show();
            QCOMPARE(d.windowTitle(), QString("Formules enregistrées"));
            QCOMPARE(lignes(d), (QStringList{"1+1", "x*3"}));
            // Opened directly with two formulas, the list starts with no line selected.
            QVERIFY(d.m_Liste->selectedItems().isEmpty());
            QCOMPARE(bouton(&d, "IDOK")->text(), QString("OK"));
            QCOMPARE(bouton(&d, "1130")->text(), QString("&Effacer"));
            QCOMPARE(bouton(&d, "IDCANCEL")->text(), QString("Quitter"));
            Fixture::Capture(&d, "formules-enregistrees");
        }
        // The dialog above is destroyed at the end of its scope, so its list plays no part in the
        // storing that follows.
        CNumerelleDlg page;
        page.Initialise();
        page.m_Formule->setText("5*5");
        // The first click stores into slot 1, the lowest empty one. The second click finds 0, 1
        // and 2 taken and uses 3. Slots 0 and 2 keep their earlier text.
        QTest::mouseClick(bouton(&page, "1086"), Qt::LeftButton);
        QCOMPARE(valeur(1), QString("5*5"));
        QTest::mouseClick(bouton(&page, "1086"), Qt::LeftButton);
        QCOMPARE(valeur(3), QString("5*5"));
        QCOMPARE(valeur(0), QString("1+1"));
        QCOMPARE(valeur(2), QString("x*3"));
    }

    void sectionPleine()
    {
        {
            // Written at once: one file write rather than a thousand.
            QSettings s(Profil::Organisation, Profil::Application);
            // Every slot from 0 to NbPlaces - 1 is given its own number as text, so the store
            // below finds no free slot and the values can be checked unchanged.
            for (int i = 0; i < FormulesStockees::NbPlaces; ++i)
                s.setValue(Profil::Formules + "/" + QString::number(i), QString::number(i));
        }
        // The test expects exactly one box, with TexteFormulesPleines as its text and the dialog's
        // title.
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        page.m_Formule->setText("7*7");
        QTest::mouseClick(bouton(&page, "1086"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{CNumerelleDlg::TexteFormulesPleines()});
        QCOMPARE(r.boites[0].titre, QString("Formules enregistrées"));
        for (int i : {0, 500, 999})
            QCOMPARE(valeur(i), QString::number(i));
        // No key beyond the filled range is created: a full section makes the store refuse rather
        // than grow.
        QVERIFY(!Profil::Existe(Profil::Formules, "1000"));
    }

    // Of two equal formulas, the chosen line's slot is the one emptied.
    void effacePlaceChoisie()
    {
        // Slots 3 and 7 hold the same text, so deleting by row has to use that row's slot and not
        // a search by text, which would hit slot 3 first.
        ecrit(3, "2+2");
        ecrit(5, "9");
        ecrit(7, "2+2");
        CDStockFormule d;
        d.Initialise();
        QCOMPARE(lignes(d), (QStringList{"2+2", "9", "2+2"}));
        // Row 2 is slot 7. Deleting it empties slot 7 only, and the row leaves the list.
        d.m_Liste->setCurrentRow(2);
        QTest::mouseClick(bouton(&d, "1130"), Qt::LeftButton);
        QCOMPARE(valeur(7), QString());
        QCOMPARE(valeur(3), QString("2+2"));
        QCOMPARE(lignes(d), (QStringList{"2+2", "9"}));
        // After the first deletion row 0 still maps to slot 3, so the mapping from rows to slots
        // follows the list when a line is removed.
        d.m_Liste->setCurrentRow(0);
        QTest::mouseClick(bouton(&d, "1130"), Qt::LeftButton);
        QCOMPARE(valeur(3), QString());
        QCOMPARE(valeur(5), QString("9"));
        QCOMPARE(lignes(d), QStringList{"9"});
    }

    // A slot that cannot be written: "&Stocke" and "&Effacer" say so, the
    // formula stays in the expression, the line in the list, the file as
    // it was.
    void nonEnregistree()
    {
        ecrit(0, "1+1");
        // The raw settings file is kept so the test can check, byte for byte, that the failed
        // writes changed nothing.
        const QByteArray avant = Fixture::FichierReglages();
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        page.m_Formule->setText("5*5");
        CDStockFormule d;
        d.Initialise();
        {
            // Both clicks happen while plein exists, and both are expected to fail. Once it is
            // gone the same clicks are repeated and must succeed.
            Fixture::DisquePlein plein;
            QTest::mouseClick(bouton(&page, "1086"), Qt::LeftButton);
            d.m_Liste->setCurrentRow(0);
            QTest::mouseClick(bouton(&d, "1130"), Qt::LeftButton);
        }
        // Two boxes, in click order: the store's box with its own sentence passed to TexteEchec,
        // then the deletion's box with the text TexteEchec gives without an argument.
        QCOMPARE(r.Textes(),
                 (QStringList{Profil::TexteEchec("La formule n'est pas enregistrée."), Profil::TexteEchec()}));
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        // The store's box belongs to the page's window and the deletion's box to the dialog, so
        // each box shows over the window whose action failed.
        QCOMPARE(r.boites[0].proprietaire, page.window());
        QCOMPARE(r.boites[1].proprietaire, &d);
        QCOMPARE(page.m_Formule->text(), QString("5*5"));
        QCOMPARE(lignes(d), QStringList{"1+1"});
        QCOMPARE(Fixture::FichierReglages(), avant);
        QCOMPARE(valeur(0), QString("1+1"));
        // Key 1 must not exist at all after the failed store, not merely be empty.
        QVERIFY(!Profil::Existe(Profil::Formules, "1"));
        // Once it can be written, both work.
        QTest::mouseClick(bouton(&page, "1086"), Qt::LeftButton);
        QCOMPARE(valeur(1), QString("5*5"));
        QTest::mouseClick(bouton(&d, "1130"), Qt::LeftButton);
        QCOMPARE(valeur(0), QString());
        QCOMPARE(lignes(d), QStringList{});
        // The retries that succeed add no box; the count stays at the two from the failed clicks.
        QCOMPARE(r.boites.size(), 2);
    }

    void sansChoix_data()
    {
        // OK and Effacer are both run through the same path with no line chosen.
        QTest::addColumn<QByteArray>("bouton");
        QTest::newRow("OK") << QByteArray("IDOK");
        QTest::newRow("Effacer") << QByteArray("1130");
    }
    void sansChoix()
    {
        QFETCH(QByteArray, bouton);
        ecrit(0, "1+1");
        ecrit(1, "2+2");
        Fixture::Repondeur r;
        CDStockFormule d;
        d.Initialise();
        d.show();
        // Waits until the shown dialog is the active window before clicking in it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Once the line chosen is deleted, none shows as chosen.
        d.m_Liste->setCurrentRow(1);
        // The namespace helper is called through :: because the fetched QByteArray named bouton
        // hides it in this scope.
        QTest::mouseClick(::bouton(&d, "1130"), Qt::LeftButton);
        QVERIFY(!d.m_Liste->currentItem() && d.m_Liste->selectedItems().isEmpty());
        // With no line chosen, either button gives TexteSansChoix under the dialog's title. The
        // dialog stays open with result 0, Effacer deletes nothing (slot 0 keeps 1+1), and OK sets
        // no formula.
        QTest::mouseClick(::bouton(&d, bouton.constData()), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{CDStockFormule::TexteSansChoix()});
        QCOMPARE(r.boites[0].titre, QString("Formules enregistrées"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QCOMPARE(valeur(0), QString("1+1"));
        QCOMPARE(g_FormuleChoisie, QString());
    }

    void rameneDepuisLaPage()
    {
        // 10/4 from slot 0 shows 2.50. 3 from slot 1 appended to 2* gives 2*3, which shows 6.00.
        // Results are shown with two decimals.
        ecrit(0, "10/4");
        ecrit(1, "3");
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        // "&Ramène": the expression is replaced and evaluated.
        page.m_Formule->setText("99");
        // The answer is registered before the click that opens the dialog, so it is ready when the
        // dialog shows.
        choisitDansDialogue(0, "IDOK");
        QTest::mouseClick(bouton(&page, "1085"), Qt::LeftButton);
        QCOMPARE(page.m_Formule->text(), QString("10/4"));
        QCOMPARE(page.m_Resultat->text(), QString("2.50"));
        // "&Ramène +": appended.
        page.m_Formule->setText("2*");
        choisitDansDialogue(1, "IDOK");
        QTest::mouseClick(bouton(&page, "1087"), Qt::LeftButton);
        QCOMPARE(page.m_Formule->text(), QString("2*3"));
        QCOMPARE(page.m_Resultat->text(), QString("6.00"));
        // "Quitter" changes nothing, also after an earlier pick.
        bool vu = false;
        // vu proves the dialog did open, so the unchanged expression comes from Quitter and not
        // from a dialog that never showed.
        choisitDansDialogue(0, "IDCANCEL", &vu);
        QTest::mouseClick(bouton(&page, "1085"), Qt::LeftButton);
        QVERIFY(vu);
        QCOMPARE(page.m_Formule->text(), QString("2*3"));
        // A double click is OK.
        Fixture::QuandDialogue([](QWidget* w) {
            auto* d = qobject_cast<CDStockFormule*>(w);
            if (!d)
                return false;
            QListWidget* l = d->m_Liste;
            // The item's rectangle is in viewport coordinates, so its centre is where both clicks
            // land. The single click selects row 1 before the double click accepts it.
            const QRect zone = l->visualItemRect(l->item(1));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, zone.center());
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, zone.center());
            return true;
        });
        QTest::mouseClick(bouton(&page, "1085"), Qt::LeftButton);
        QCOMPARE(page.m_Formule->text(), QString("3"));
        // None of the paths above, including Quitter, raises a box.
        QVERIFY(r.boites.isEmpty());
    }

    // The one stored formula shows as chosen when the dialog opens: Enter
    // or OK takes it, and the page brings it back.
    void rameneLaLigneMontree_data()
    {
        // Row Entrée presses Return on the list, and row OK clicks the button.
        QTest::addColumn<bool>("clavier");
        // clang-format off
        QTest::newRow("Entrée") << true;
        QTest::newRow("OK")     << false;
        // clang-format on
    }
    void rameneLaLigneMontree()
    {
        QFETCH(bool, clavier);
        ecrit(5, "7*6");
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        page.m_Formule->setText("1");
        bool montree = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* d = qobject_cast<CDStockFormule*>(w);
            // The handler declines the dialog until its list holds the focus.
            if (!d || QApplication::focusWidget() != d->m_Liste)
                return false;
            const QListWidgetItem* ligne = d->m_Liste->currentItem();
            // montree is true only when the current item is also selected and reads 7*6, the one
            // formula, stored in slot 5.
            montree = ligne && ligne->isSelected() && ligne->text() == "7*6";
            Fixture::Capture(d, QStringLiteral("ramene-%1").arg(QTest::currentDataTag()));
            if (clavier)
                QTest::keyClick(d->m_Liste, Qt::Key_Return);
            else
                QTest::mouseClick(bouton(d, "IDOK"), Qt::LeftButton);
            // Refused (its box answered), the dialog would stay open.
            if (d->isVisible())
                d->reject();
            return true;
        });
        QTest::mouseClick(bouton(&page, "1085"), Qt::LeftButton);
        // 7*6 evaluates to 42.00, and the picked text is kept in g_FormuleChoisie.
        QVERIFY(montree);
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(page.m_Formule->text(), QString("7*6"));
        QCOMPARE(page.m_Resultat->text(), QString("42.00"));
        QCOMPARE(g_FormuleChoisie, QString("7*6"));
    }

    // By the keyboard alone: Tab from the expression to "Ramène", Space,
    // then Enter on the line shown as chosen.
    void rameneAuClavier()
    {
        ecrit(5, "7*6");
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        // The page has to be the active window before Tab can move the keyboard focus through it.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.m_Formule->setFocus();
        QWidget* ramene = bouton(&page, "1085");
        // Tab is sent to whichever widget has the focus, at most 40 times; if the button is never
        // reached, the loop stops and the comparison after it fails.
        for (int i = 0; i < 40 && QApplication::focusWidget() != ramene; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ramene);
        bool vue = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* d = qobject_cast<CDStockFormule*>(w);
            if (!d || QApplication::focusWidget() != d->m_Liste)
                return false;
            vue = true;
            QTest::keyClick(d->m_Liste, Qt::Key_Return);
            if (d->isVisible())
                d->reject();
            return true;
        });
        // Space on the focused push button clicks it, which opens the dialog.
        QTest::keyClick(ramene, Qt::Key_Space);
        QVERIFY(vue);
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(page.m_Formule->text(), QString("7*6"));
    }

    // The dialog and its box shown for real over the page.
    void boitesReelles()
    {
        // The first line is slot 2, which the first Effacer deletes; the line left, 1+2, is slot
        // 4.
        ecrit(2, "5-5");
        ecrit(4, "1+2");
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        QStringList vues;
        Fixture::QuandDialogue([&vues](QWidget* w) {
            auto* d = qobject_cast<CDStockFormule*>(w);
            // Waits for the list to have the focus, as in rameneLaLigneMontree, before acting on
            // the dialog.
            if (!d || QApplication::focusWidget() != d->m_Liste)
                return false;
            // The first line shows as chosen: deleted, none does.
            QTest::mouseClick(bouton(d, "1130"), Qt::LeftButton);
            // OK without a choice: a real box, answered in its turn.
            Fixture::QuandDialogue([&vues, d](QWidget* b) {
                // The inner answer is registered before OK is clicked, so it meets the real
                // QMessageBox that OK raises with nothing chosen.
                auto* boite = qobject_cast<QMessageBox*>(b);
                if (!boite)
                    return false;
                vues << boite->text();
                boite->button(QMessageBox::Ok)->click();
                // Then the line and OK.
                QTimer::singleShot(0, d, [d] {
                    d->m_Liste->setCurrentRow(0);
                    QTest::mouseClick(bouton(d, "IDOK"), Qt::LeftButton);
                });
                return true;
            });
            QTest::mouseClick(bouton(d, "IDOK"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(bouton(&page, "1085"), Qt::LeftButton);
        QCOMPARE(vues, QStringList{CDStockFormule::TexteSansChoix()});
        QCOMPARE(page.m_Formule->text(), QString("1+2"));
        QCOMPARE(page.m_Resultat->text(), QString("3.00"));
        QCOMPARE(g_FormuleChoisie, QString("1+2"));
        // Slot 2 was emptied by the Effacer clicked inside the dialog.
        QCOMPARE(valeur(2), QString());
    }
};

TONNELIX_TEST(TestStockFormule)
#include "tst_stockformule.moc"
