// The About box: versions, memory and free space, the blinking link to the
// maker's web page, the credits.
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/aboutdlg.h"
#include "core/colorstatic.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {
// Gives "<absent>" instead of dereferencing a missing label, so a renamed or missing child fails
// the comparison with a readable value rather than crashing the test.
QString texte(const QDialog& d, const char* nom)
{
    const auto* l = d.findChild<QLabel*>(nom);
    return l ? l->text() : QStringLiteral("<absent>");
}
} // namespace

// Lets EspaceDisque travel as a QTest data column in espaceLibre_data.
Q_DECLARE_METATYPE(EspaceDisque)

class TestAPropos : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }
    // Clears the disk source a row may have set with FixeSourceDisque. Without this, a fake source
    // would stay in force for the next row and for later tests.
    void cleanup() { CAboutDlg::FixeSourceDisque({}); }

    void versionDeLaBase_data()
    {
        QTest::addColumn<bool>("sansLigneInfo");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("6.00") << false << "Version : 6.00";
        // With the INFO rows deleted after start-up, the dialog falls back to "Version 1.00". It
        // has no colon, unlike the "Version : 6.00" read from the table.
        QTest::newRow("sans ligne INFO") << true << "Version 1.00";
    }
    void versionDeLaBase()
    {
        QFETCH(bool, sansLigneInfo);
        QFETCH(QString, attendu);
        Fixture::Appli appli;
        Fixture::Repondeur r;
        QVERIFY(appli.Demarre());
        if (sansLigneInfo)
            g_pAccesBase->Execute("DELETE FROM INFO");
        CAboutDlg dlg;
        dlg.Initialise();
        QCOMPARE(dlg.m_VersionBase, attendu);
        QCOMPARE(texte(dlg, "1204"), attendu);
        QVERIFY(r.boites.isEmpty());
    }

    void textes()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CAboutDlg dlg;
        dlg.Initialise();
        QCOMPARE(dlg.windowTitle(), QString("A propos de Tonnelix"));
        QCOMPARE(texte(dlg, "versionProgramme"), QString("Tonnelix Version 2.08"));
        QVERIFY(dlg.findChild<QPushButton*>("1"));
        QCOMPARE(dlg.findChild<QPushButton*>("1")->text(), QString("OK"));
        const QString credits = texte(dlg, "credits");
        for (const char* c : {"Silk", "Mark James", "Creative Commons Attribution 2.5", "famfamfam", "drapeaux"})
            QVERIFY2(credits.contains(c), c);
        // The machine's physical memory, as the system tells it.
        const QString memoire = texte(dlg, "1181");
        QVERIFY2(QRegularExpression("^[1-9][0-9]* KB$").match(memoire).hasMatch(), qPrintable(memoire));
        // The label must show exactly MemoirePhysiqueKo() followed by " KB". The regular
        // expression above also rules out an empty or zero value.
        QCOMPARE(memoire, QString::number(CAboutDlg::MemoirePhysiqueKo()) + " KB");
        // The free space where the program works.
        QVERIFY(texte(dlg, "1182").contains(" KB Free on /"));
        dlg.show();
        Fixture::Capture(&dlg, "apropos");
        // OK closes it.
        QTest::mouseClick(dlg.findChild<QPushButton*>("1"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void espaceLibre_data()
    {
        QTest::addColumn<EspaceDisque>("espace");
        QTest::addColumn<QString>("attendu");
        // Worked sizes in KB, with 1 Go = 1048576 KB. 5 Go + 512 KiB gives 5×1048576 + 512 =
        // 5243392. 4500 Go gives 4718592000, past the 32-bit range. 4 Go − 1 KiB gives 4194303.
        // 1023 bytes rounds down to 0. An unreadable source shows "Unavailable" and no mount
        // point.
        const quint64 Go = 1024ull * 1024 * 1024;
        QTest::newRow("plus de 4 Go") << EspaceDisque{true, 5 * Go + 512 * 1024, "/srv"} << "5243392 KB Free on /srv";
        QTest::newRow("plus de 4 To") << EspaceDisque{true, 4500 * Go, "/"} << "4718592000 KB Free on /";
        QTest::newRow("4 Go moins 1 Ko") << EspaceDisque{true, 4 * Go - 1024, "/home"} << "4194303 KB Free on /home";
        QTest::newRow("plein") << EspaceDisque{true, 1023, "/"} << "0 KB Free on /";
        QTest::newRow("illisible") << EspaceDisque{false, 0, QString()} << "Unavailable";
    }
    void espaceLibre()
    {
        QFETCH(EspaceDisque, espace);
        QFETCH(QString, attendu);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CAboutDlg::FixeSourceDisque([=] { return espace; });
        CAboutDlg dlg;
        dlg.Initialise();
        QCOMPARE(texte(dlg, "1182"), attendu);
    }

    void lienClignotant()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CAboutDlg dlg;
        dlg.Initialise();
        CColorStaticST* site = dlg.Site();
        QCOMPARE(site->text(), "Site Quenbry : " + CAboutDlg::AdresseSiteDefaut());
        // The idle phase paints its text in the palette's button colour. Bascule switches to
        // bright green on black and back again.
        const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
        // Both blinks share one timer of 2000 ms.
        QCOMPARE(site->PeriodeClignotement(), 2000);
        QCOMPARE(site->CouleurFondAffichee(), QColor(0, 128, 0));
        QCOMPARE(site->CouleurTexteAffichee(), face);
        site->Bascule();
        QCOMPARE(site->CouleurFondAffichee(), QColor(0, 255, 0));
        QCOMPARE(site->CouleurTexteAffichee(), QColor(0, 0, 0));
        site->Bascule();
        QCOMPARE(site->CouleurFondAffichee(), QColor(0, 128, 0));
    }

    void lienOuvreLeSite_data()
    {
        // clang-format off
        QTest::addColumn<QString>("reglage"); // "" = none
        QTest::addColumn<QString>("ouvert");  // "" = no browser, an error box
        QTest::newRow("par défaut") << "" << CAboutDlg::AdresseSiteDefaut();
        QTest::newRow("réglée") << "https://exemple.fr/cave" << "https://exemple.fr/cave";
        QTest::newRow("http") << "http://quenbry.example/tonnelix" << "http://quenbry.example/tonnelix";
        // Only http and https addresses reach the browser. A file:, javascript: or plain-text
        // setting opens nothing and brings an "Erreur" box that quotes the setting.
        QTest::newRow("fichier local") << "file:///etc/passwd" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("pas une adresse") << "chez Quenbry" << "";
        // clang-format on
    }
    // "Site" and "Page" are the dollar-rate download's: the About box's
    // address has a name of its own.
    void siteDuDollarIgnore()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        // "Site" is a key of the dollar-rate download. Writing it must leave the About address at
        // its default, because that address is read from "SiteQuenbry" instead.
        Profil::EcritTexte(Profil::Config, "Site", "www.taux.example");
        CAboutDlg dlg;
        dlg.Initialise();
        QCOMPARE(CAboutDlg::AdresseSite(), CAboutDlg::AdresseSiteDefaut());
    }

    void lienOuvreLeSite()
    {
        QFETCH(QString, reglage);
        QFETCH(QString, ouvert);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        if (!reglage.isEmpty())
            Profil::EcritTexte(Profil::Config, "SiteQuenbry", reglage);
        Fixture::Repondeur r;
        CAboutDlg dlg;
        // The link's text is checked after show() alone, without Initialise, so it must already
        // carry the configured address or the default one.
        dlg.show();
        QCOMPARE(dlg.Site()->text(),
                 "Site Quenbry : " + (reglage.isEmpty() ? CAboutDlg::AdresseSiteDefaut() : reglage));
        QTest::mouseClick(dlg.Site(), Qt::LeftButton);
        if (ouvert.isEmpty()) {
            QVERIFY(r.adresses.isEmpty());
            QCOMPARE(r.boites.size(), 1);
            QCOMPARE(r.boites[0].titre, QString("Erreur"));
            QVERIFY(r.boites[0].texte.contains(reglage));
        } else {
            QCOMPARE(r.adresses, QList<QUrl>{QUrl(ouvert)});
            QVERIFY(r.boites.isEmpty());
        }
        // No browser starts: nothing is said, the box stays open.
        r.adresses.clear();
        r.navigateurOk = false;
        r.boites.clear();
        // Only rows whose address is accepted reach the browser. With navigateurOk false, the
        // click still records one address but shows no box, and the dialog stays visible.
        if (!ouvert.isEmpty()) {
            QTest::mouseClick(dlg.Site(), Qt::LeftButton);
            QCOMPARE(r.adresses.size(), 1);
            QVERIFY(r.boites.isEmpty());
            QVERIFY(dlg.isVisible());
        }
    }
};

// Registers the class under "tst_apropos", the name to give on the command line to run it alone.
TONNELIX_TEST(TestAPropos)
#include "tst_apropos.moc"
