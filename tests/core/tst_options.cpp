// The general options: the tree's colour chosen among four, written only by
// "Enregistrer", applied to the tree at once.
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/doption.h"
#include "core/colorstatic.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    // The settings are cleared before each test, so every row starts from only what it writes
    // itself.
    void init() { Fixture::EffaceReglages(); }

    // A row gives: the stored setting, the radio expected on when the dialog opens, the radio
    // clicked, the way the dialog is left, the setting afterwards and the tree's colour. Setting 7
    // is outside the four colours.
    void choixDeLaCouleur_data()
    {
        QTest::addColumn<QVariant>("reglage");    // invalid: none yet
        QTest::addColumn<int>("radioInitial");    // -1: none on
        QTest::addColumn<int>("clic");            // radio clicked, -1: none
        QTest::addColumn<QString>("fin");         // how the dialog is left
        QTest::addColumn<QVariant>("reglageFin"); // invalid: still none
        QTest::addColumn<QColor>("arbre");        // invalid: the tree's own colour

        const QVariant aucun;
        // In the order of the radios: 0 is jaune, 1 is bleu, 2 is blanc and 3 is vert.
        const QColor jaune(243, 244, 186), bleu(176, 240, 244), blanc(255, 255, 255), vert(178, 244, 152);
        // With no setting, radio 0 is on and the tree already shows jaune; the Cancel row also
        // ends on jaune.
        QTest::newRow("neuf, Enregistrer écrit 0") << aucun << 0 << -1 << "Enregistrer" << QVariant(0) << jaune;
        QTest::newRow("blanc") << aucun << 0 << 2 << "Enregistrer" << QVariant(2) << blanc;
        QTest::newRow("vert par Entrée") << QVariant(1) << 1 << 3 << "Entrée" << QVariant(3) << vert;
        QTest::newRow("bleu") << QVariant(3) << 3 << 1 << "Enregistrer" << QVariant(1) << bleu;
        // Setting 7: no radio is on, the tree keeps its own base colour, and "Enregistrer" with no
        // click writes 7 back unchanged.
        QTest::newRow("7 gardé, aucun bouton") << QVariant(7) << -1 << -1 << "Enregistrer" << QVariant(7) << QColor();
        QTest::newRow("7 puis blanc") << QVariant(7) << -1 << 2 << "Enregistrer" << QVariant(2) << blanc;
        QTest::newRow("Cancel n'écrit rien") << aucun << 0 << 2 << "Cancel" << aucun << jaune;
        QTest::newRow("Echap n'écrit rien") << QVariant(1) << 1 << 3 << "Echap" << QVariant(1) << bleu;
    }
    void choixDeLaCouleur()
    {
        QFETCH(QVariant, reglage);
        QFETCH(int, radioInitial);
        QFETCH(int, clic);
        QFETCH(QString, fin);
        QFETCH(QVariant, reglageFin);
        QFETCH(QColor, arbre);

        // The setting is written before Demarre, so the start reads it and colours the tree with
        // it.
        Fixture::Appli appli;
        if (reglage.isValid())
            Profil::EcritEntier(Profil::Config, "Couleur", reglage.toInt());
        QVERIFY(appli.Demarre());
        // This is the base colour of an untouched QTreeWidget, used as the expected colour when
        // the setting matches no radio.
        const QColor couleurPropre = QTreeWidget().palette().color(QPalette::Base);
        QTreeWidget* tree = appli.Vue()->Arbre();

        bool vu = false;
        // -2 means no checked radio has been seen yet, -1 means none was on, and 99 means more
        // than one; 99 matches no row.
        int allume = -2;
        QList<QColor> nuanciers;
        // The callback returns false for any widget that is not a CDOption.
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDOption*>(w);
            if (!dlg)
                return false;
            vu = true;
            for (int i = 0; i < CDOption::NbCouleurs; ++i) {
                if (dlg->Radio(i)->isChecked())
                    allume = allume == -2 ? i : 99; // 99: more than one
                // Every swatch's displayed colour is collected and compared afterwards with
                // CDOption::Couleur for the same index.
                nuanciers << dlg->Nuancier(i)->CouleurFondAffichee();
            }
            if (allume == -2)
                allume = -1;
            if (clic >= 0)
                QTest::mouseClick(dlg->Radio(clic), Qt::LeftButton);
            // The push button named "1" is "Enregistrer" and the one named "2" is "Cancel", as
            // presentation checks.
            if (fin == "Enregistrer" || fin == "Cancel")
                QTest::mouseClick(dlg->findChild<QPushButton*>(fin == "Enregistrer" ? "1" : "2"), Qt::LeftButton);
            else
                QTest::keyClick(dlg, fin == "Entrée" ? Qt::Key_Return : Qt::Key_Escape);
            return true;
        });
        // The command opens the dialog; the callback above runs while it is shown, so the checks
        // below see what happened inside it.
        appli.Frame()->ExecuteCommande(CMainFrame::ID_FICHIER_OPTIONS);
        QVERIFY(vu);
        QCOMPARE(allume, radioInitial);
        QCOMPARE(
            nuanciers,
            (QList<QColor>{CDOption::Couleur(0), CDOption::Couleur(1), CDOption::Couleur(2), CDOption::Couleur(3)}));
        QCOMPARE(CDOption::Couleur(2), QColor(255, 255, 255));

        // The setting is read back as text, so QVariant(2) is compared as "2". An invalid
        // reglageFin means the key must not exist at all.
        if (reglageFin.isValid())
            QCOMPARE(Profil::LitTexte(Profil::Config, "Couleur"), reglageFin.toString());
        else
            QVERIFY(!Profil::Existe(Profil::Config, "Couleur"));
        QCOMPARE(tree->palette().color(QPalette::Base), arbre.isValid() ? arbre : couleurPropre);
    }

    // "Enregistrer" on a full disk: the box, owned by the dialog, which
    // stays open on the colour chosen; the setting and the tree keep theirs.
    void enregistrerQuiEchoue()
    {
        // Setting 1 (bleu) is stored before the start. White is then picked and "Enregistrer"
        // fails, so nothing should move from bleu.
        Fixture::Appli appli;
        Profil::EcritEntier(Profil::Config, "Couleur", 1);
        QVERIFY(appli.Demarre());
        QTreeWidget* tree = appli.Vue()->Arbre();
        // These bytes are compared at the end to prove the failed save left the settings file
        // untouched.
        const QByteArray avant = Fixture::FichierReglages();
        Fixture::Repondeur r;
        bool resteOuvert = false;
        bool blancChoisi = false;
        QWidget* proprietaire = nullptr;
        QWidget* attendu = nullptr;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* dlg = qobject_cast<CDOption*>(w);
            if (!dlg)
                return false;
            QTest::mouseClick(dlg->Radio(2), Qt::LeftButton);
            {
                // The full disk lasts only for the "Enregistrer" click; the Cancel click further
                // down is made with a normal disk.
                Fixture::DisquePlein plein;
                QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
            }
            // If the dialog is still visible with result 0, the failed save did not close or
            // accept it.
            resteOuvert = dlg->isVisible() && dlg->result() == 0;
            blancChoisi = dlg->Radio(2)->isChecked();
            // The owner is read only when exactly one box was shown; any other count leaves it
            // null, and the ownership check then fails.
            proprietaire = r.boites.size() == 1 ? r.boites[0].proprietaire : nullptr;
            attendu = dlg;
            // Cancel closes the dialog so that ExecuteCommande can return.
            QTest::mouseClick(dlg->findChild<QPushButton*>("2"), Qt::LeftButton);
            return true;
        });
        appli.Frame()->ExecuteCommande(CMainFrame::ID_FICHIER_OPTIONS);
        QVERIFY(resteOuvert);
        QVERIFY(blancChoisi);
        QVERIFY(attendu && proprietaire == attendu);
        QCOMPARE(r.Textes(), QStringList{Profil::TexteEchec()});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(Fixture::FichierReglages(), avant);
        QCOMPARE(Profil::LitEntier(Profil::Config, "Couleur"), 1);
        // The tree still shows colour 1, even though white was checked in the dialog.
        QCOMPARE(tree->palette().color(QPalette::Base), CDOption::Couleur(1));
    }

    // The dialog is built directly rather than through the menu. Initialise is called before the
    // title, buttons and radios are checked.
    void presentation()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CDOption dlg;
        dlg.Initialise();
        QCOMPARE(dlg.windowTitle(), QString("Configuration des options"));
        auto* titre = dlg.findChild<CColorStaticST*>("m_Titre");
        QVERIFY(titre);
        QCOMPARE(titre->text(), QString("Options disponibles de Tonnelix"));
        QCOMPARE(titre->CouleurFondAffichee(), QColor(255, 255, 255));
        QCOMPARE(titre->CouleurTexteAffichee(), QColor(255, 0, 0));
        QCOMPARE(dlg.findChild<QPushButton*>("1")->text(), QString("Enregistrer"));
        QVERIFY(dlg.findChild<QPushButton*>("1")->isDefault());
        QCOMPARE(dlg.findChild<QPushButton*>("2")->text(), QString("Cancel"));
        // The radio buttons show no text: screen readers get a name.
        for (int i = 0; i < CDOption::NbCouleurs; ++i) {
            QVERIFY(dlg.Radio(i)->text().isEmpty());
            QVERIFY(!dlg.Radio(i)->accessibleName().isEmpty());
        }
        // The dialog is shown before the capture so that Fixture::Capture gets a laid-out, visible
        // window.
        dlg.show();
        Fixture::Capture(&dlg, "options");
    }
};

TONNELIX_TEST(TestOptions)
#include "tst_options.moc"
