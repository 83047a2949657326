// "Valeur des monnaies": the rates and their defaults, editing a rate in
// place, the decimals, what "Ok" and a cancel write, and the page after it.
#include "calculator/dconfig.h"
#include "calculator/monnaies.h"
#include "calculator/numerelledlg.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/profil.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSlider>
#include <QTreeWidget>

namespace {

QStringList colonne(QTreeWidget* l, int c)
{
    QStringList t;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        t << l->topLevelItem(i)->text(c);
    return t;
}

// Types a new rate into row i as a user does: Enter on the row opens the
// editor, the text, Enter again.
void editeTaux(CDConfig& d, int ligne, const QString& texte)
{
    QTreeWidget* l = d.m_Parites;
    l->setFocus();
    l->setCurrentItem(l->topLevelItem(ligne));
    QTest::keyClick(l, Qt::Key_Return);
    auto* editeur = l->viewport()->findChild<QLineEdit*>();
    QVERIFY(editeur);
    editeur->selectAll();
    QTest::keyClick(editeur, Qt::Key_Backspace);
    QTest::keyClicks(editeur, texte);
    QTest::keyClick(editeur, Qt::Key_Return);
    // The view commits the edit from its event queue.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Answers the next real box with a click on OK; its caption and text go
// to vues.
void repondBoite(QStringList* vues)
{
    Fixture::QuandDialogue([vues](QWidget* b) {
        auto* boite = qobject_cast<QMessageBox*>(b);
        if (!boite)
            return false;
        *vues << boite->windowTitle() + "|" + boite->text();
        QTest::mouseClick(boite->button(QMessageBox::Ok), Qt::LeftButton);
        return true;
    });
}

const char* const Cles[] = {"Dollar", "Yen", "DollarCana", "livre", "FrancSUISSE", "Australian", "African"};

} // namespace

class TestDConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { Fixture::EffaceReglages(); }

    void premiereOuverture()
    {
        CDConfig d;
        d.Initialise();
        d.show();
        QCOMPARE(d.windowTitle(), QString("Valeur des monnaies"));
        QCOMPARE(
            colonne(d.m_Parites, 1),
            (QStringList{"Etats-Unis", "Japon", "Canada", "Royaume-Uni", "Suisse", "Australie", "Afrique du Sud"}));
        // Each label beside its own currency's default.
        QCOMPARE(colonne(d.m_Parites, 0),
                 (QStringList{"0.8776", "107.7", "1.5078", "0.615", "1.5078", "1.7110", "7.2318"}));
        QCOMPARE(d.m_Parites->headerItem()->text(0), QString("Parités"));
        QCOMPARE(d.m_Parites->headerItem()->text(1), QString("Pays"));
        QCOMPARE(d.m_ListeTVA->headerItem()->text(0), QString("Pays"));
        QCOMPARE(d.m_ListeTVA->headerItem()->text(1), QString("Valeurs"));
        QCOMPARE(d.m_ListeTVA->headerItem()->text(2), QString("Taux TVA"));
        QCOMPARE(d.m_ListeTVA->topLevelItemCount(), 15);
        const QStringList valeurs = colonne(d.m_ListeTVA, 1);
        const QStringList pays = colonne(d.m_ListeTVA, 0);
        for (const char* horsZone : {"Royaume-Uni", "Danemark", "Suede"})
            QCOMPARE(valeurs[pays.indexOf(horsZone)], QString("H.Z"));
        QCOMPARE(valeurs[pays.indexOf("France")], QString("6.55957"));
        QCOMPARE(valeurs[pays.indexOf("Gréce")], QString("340.750"));
        QCOMPARE(colonne(d.m_ListeTVA, 2), QStringList(15, "0.00"));
        for (int i = 0; i < 15; ++i)
            QVERIFY(!d.m_ListeTVA->topLevelItem(i)->icon(0).isNull());
        QCOMPARE(d.m_Curseur->value(), 2);
        QCOMPARE(d.m_Curseur->minimum(), 0);
        QCOMPARE(d.m_Curseur->maximum(), 10);
        QCOMPARE(d.m_Decimales->text(), QString("2"));
        QVERIFY(d.m_Decimales->isReadOnly());
        Fixture::Capture(&d, "valeur-des-monnaies");
    }

    void valeursLues()
    {
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        Profil::EcritEntier(Profil::Config, "TGR", 1800);
        Profil::EcritEntier(Profil::Config, "NDecimal", 0);
        Profil::EcritTexte(Profil::Config, "African", "8.1");
        Profil::EcritTexte(Profil::Config, "Yen", QString(40, '1'));
        CDConfig d;
        d.Initialise();
        const QStringList pays = colonne(d.m_ListeTVA, 0);
        QCOMPARE(colonne(d.m_ListeTVA, 2)[pays.indexOf("France")], QString("19.60"));
        QCOMPARE(colonne(d.m_ListeTVA, 2)[pays.indexOf("Gréce")], QString("18.00"));
        QCOMPARE(d.m_Curseur->value(), 0);
        QCOMPARE(d.TauxDe(6), QString("8.1"));
        QCOMPARE(d.TauxDe(1), QString(CDConfig::LongueurTaux, '1'));
    }

    void okEcritTout()
    {
        CDConfig d;
        d.Initialise();
        d.show();
        editeTaux(d, 0, "0,9");
        QCOMPARE(d.m_Parites->topLevelItem(0)->text(0), QString("0.9"));
        d.m_Curseur->setFocus();
        QTest::keyClick(d.m_Curseur, Qt::Key_Home);
        QCOMPARE(d.m_Decimales->text(), QString("0"));
        QVERIFY(!Profil::Existe(Profil::Config, "NDecimal"));
        QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("0.9"));
        QCOMPARE(Profil::LitEntier(Profil::Config, "NDecimal", 99), 0);
        QCOMPARE(g_TauxDollar, 0.9);
        const QStringList attendus = {"0.9", "107.7", "1.5078", "0.615", "1.5078", "1.7110", "7.2318"};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(Profil::LitTexte(Profil::Config, Cles[i]), attendus[i]);
    }

    void annulerNEcritRien()
    {
        CDConfig d;
        d.Initialise();
        d.show();
        editeTaux(d, 3, "0.7");
        d.m_Curseur->setValue(7);
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        for (const char* c : Cles)
            QVERIFY2(!Profil::Existe(Profil::Config, c), c);
        QVERIFY(!Profil::Existe(Profil::Config, "NDecimal"));
    }

    void tauxRefuses_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("lettres") << "abc";
        QTest::newRow("zéro") << "0";
        QTest::newRow("négatif") << "-1.5";
        QTest::newRow("vide") << "";
        QTest::newRow("nombre et lettres") << "1.2x";
        QTest::newRow("trop long") << "1." + QString(29, '5');
    }
    void tauxRefuses()
    {
        QFETCH(QString, texte);
        Fixture::Repondeur r;
        CDConfig d;
        d.Initialise();
        d.show();
        editeTaux(d, 2, texte);
        QCOMPARE(r.Textes(), QStringList{CDConfig::TexteTauxRefuse()});
        QCOMPARE(r.boites[0].titre, QString("Valeur des monnaies"));
        QCOMPARE(d.m_Parites->topLevelItem(2)->text(0), QString("1.5078"));
        QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        QCOMPARE(Profil::LitTexte(Profil::Config, "DollarCana"), QString("1.5078"));
    }

    // From the page, with its box for real: the new rate and decimals show
    // at once.
    void depuisLaPage()
    {
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        page.m_Formule->setText("655.957");
        QCOMPARE(page.m_ValeurDollar->text(), QString("87.760000"));
        QStringList vues;
        Fixture::QuandDialogue([&vues](QWidget* w) {
            auto* d = qobject_cast<CDConfig*>(w);
            if (!d)
                return false;
            repondBoite(&vues);
            editeTaux(*d, 0, "abc");
            editeTaux(*d, 0, "1.1");
            d->m_Curseur->setValue(3);
            QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(page.findChild<QPushButton*>("1021"), Qt::LeftButton);
        QCOMPARE(vues, QStringList{"Valeur des monnaies|" + CDConfig::TexteTauxRefuse()});
        QCOMPARE(g_TauxDollar, 1.1);
        QCOMPARE(page.m_Resultat->text(), QString("655.957"));
        QCOMPARE(page.m_ValeurDollar->text(), QString("110.000000"));
        page.m_Source->setCurrentIndex(page.m_Source->findText("Etats-Unis"));
        QCOMPARE(page.m_PariteSource->text(), QString("1.1"));
    }

    // "Ok" on a full disk: the box says so, the dialog stays open with what
    // was typed, the file and the rates in use stay as they were, and no
    // later save writes what was refused. Once it can be written, "Ok"
    // saves.
    void okNonEnregistre()
    {
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Profil::EcritEntier(Profil::Config, "NDecimal", 4);
        ChargeTauxDollar();
        const QByteArray avant = Fixture::FichierReglages();
        QVERIFY(avant.contains("Dollar=0.8776"));
        Fixture::Repondeur r;
        CDConfig d;
        d.Initialise();
        d.show();
        editeTaux(d, 0, "1,25");
        editeTaux(d, 1, "120");
        d.m_Curseur->setValue(6);
        {
            Fixture::DisquePlein plein;
            QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        }
        const QString fichier = QSettings(Profil::Organisation, Profil::Application).fileName();
        QCOMPARE(r.Textes(),
                 QStringList{"Les réglages n'ont pas pu être enregistrés dans le fichier :\n" + fichier
                             + "\n(disque plein ou dossier protégé ?)"});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QCOMPARE(r.boites[0].proprietaire, &d);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QCOMPARE(d.m_Parites->topLevelItem(0)->text(0), QString("1.25"));
        QCOMPARE(d.m_Parites->topLevelItem(1)->text(0), QString("120"));
        QCOMPARE(d.m_Curseur->value(), 6);
        QCOMPARE(Fixture::FichierReglages(), avant);
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("0.8776"));
        QVERIFY(!Profil::Existe(Profil::Config, "Yen"));
        QCOMPARE(Profil::LitEntier(Profil::Config, "NDecimal"), 4);
        QCOMPARE(g_TauxDollar, 0.8776);
        // Another value saved later carries none of them.
        QVERIFY(Profil::EcritTexte(Profil::Config, "SiteTVA", "www.exemple.fr"));
        const QByteArray apres = Fixture::FichierReglages();
        QVERIFY(apres.contains("Dollar=0.8776") && apres.contains("NDecimal=4") && !apres.contains("Yen"));

        QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("1.25"));
        QCOMPARE(Profil::LitTexte(Profil::Config, "Yen"), QString("120"));
        QCOMPARE(Profil::LitEntier(Profil::Config, "NDecimal"), 6);
        QCOMPARE(g_TauxDollar, 1.25);
        QCOMPARE(r.boites.size(), 1);
    }

    // A value the settings inherit from the maker's file, not saved on a
    // full disk: what is put back is what the program's own file held
    // (nothing), so no later save writes the inherited value into it.
    void okNonEnregistreValeurHeritee()
    {
        const QString maker =
            QFileInfo(QSettings(Profil::Organisation, Profil::Application).fileName()).path() + ".conf";
        QVERIFY(QDir().mkpath(QFileInfo(maker).path()));
        {
            QFile f(maker);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[" + QString(Profil::Config).toUtf8() + "]\nSiteTVA=herite.fr\n");
        }
        const struct Efface {
            QString chemin;
            ~Efface() { QFile::remove(chemin); }
        } efface{maker};
        QCOMPARE(Profil::LitTexte(Profil::Config, "SiteTVA"), QString("herite.fr"));
        QVERIFY(Profil::EcritTexte(Profil::Config, "Dollar", "0.8776"));
        {
            Fixture::DisquePlein plein;
            QVERIFY(!Profil::EcritTexte(Profil::Config, "SiteTVA", "www.exemple.fr"));
        }
        QCOMPARE(Profil::LitTexte(Profil::Config, "SiteTVA"), QString("herite.fr"));
        QVERIFY(Profil::EcritTexte(Profil::Config, "Yen", "120"));
        const QByteArray propre = Fixture::FichierReglages();
        QVERIFY2(propre.contains("Yen=120") && !propre.contains("SiteTVA"), propre.constData());
    }

    // "Ok" with nothing changed writes nothing, so a full disk does not
    // stop it.
    void okSansChangementSurDisquePlein()
    {
        {
            CDConfig d;
            d.Initialise();
            d.OnOK();
        }
        const QByteArray avant = Fixture::FichierReglages();
        QVERIFY(avant.contains("Dollar=0.8776"));
        Fixture::Repondeur r;
        CDConfig d;
        d.Initialise();
        d.show();
        {
            Fixture::DisquePlein plein;
            QTest::mouseClick(d.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        }
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(Fixture::FichierReglages(), avant);
    }

    // The same from the page with its boxes for real, the settings folder
    // being a file: "Ok" keeps the dialog, Escape then leaves the page on
    // the rate it had.
    void okNonEnregistreDepuisLaPage()
    {
        Fixture::ReglagesBloques bloques;
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        QStringList vues;
        QString tauxVu;
        bool resteOuvert = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            auto* d = qobject_cast<CDConfig*>(w);
            if (!d)
                return false;
            repondBoite(&vues);
            editeTaux(*d, 0, "1.1");
            QTest::mouseClick(d->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
            resteOuvert = d->isVisible() && QApplication::activeModalWidget() == d;
            tauxVu = d->m_Parites->topLevelItem(0)->text(0);
            QTest::keyClick(d, Qt::Key_Escape);
            return true;
        });
        QTest::mouseClick(page.findChild<QPushButton*>("1021"), Qt::LeftButton);
        QCOMPARE(vues, QStringList{"Erreur|" + Profil::TexteEchec()});
        QVERIFY(resteOuvert);
        QCOMPARE(tauxVu, QString("1.1"));
        QCOMPARE(g_TauxDollar, 0.0);
        QVERIFY(!Profil::Existe(Profil::Config, "Dollar"));
    }

    // A program killed at a random moment while it saves "Ok" again and
    // again leaves one whole set of values: the old one or the new one.
    // The helper brackets each save with "(" and ")" on its output, so the
    // test knows which kills landed inside one. The waits before the kills
    // come from a seed, printed; TONNELIX_GRAINE sets it to run the same
    // waits again. Each wait counts from the start of a save ("(" read),
    // not from "pret": on a loaded machine building the next dialog alone
    // outlasts every wait, and no kill would land in a save.
    void tueePendantOk()
    {
        quint32 graine = QRandomGenerator::system()->generate();
        if (qEnvironmentVariableIsSet("TONNELIX_GRAINE")) {
            bool lue = false;
            graine = qgetenv("TONNELIX_GRAINE").toUInt(&lue);
            QVERIFY2(lue, "TONNELIX_GRAINE n'est pas un nombre");
        }
        qInfo("graine : TONNELIX_GRAINE=%u", graine);
        QRandomGenerator hasard(graine);
        QTemporaryDir dossier;
        const QString fichier = dossier.path() + "/Quenbry Software/Tonnelix.conf";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dossier.path());
        int melanges = 0;
        int pendant = 0;
        QStringList vus;
        // Thirty kills, and more while none has landed in a save: on a
        // loaded machine most can land while the dialog is being built.
        int essai = 0;
        for (; essai < 30 || (pendant == 0 && essai < 150); ++essai) {
            QProcess p;
            p.setProcessEnvironment(env);
            QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_reglages", {}, "pret"));
            QByteArray sortie;
            while (!sortie.contains('(') && p.waitForReadyRead(30000))
                sortie += p.readAllStandardOutput();
            QVERIFY2(sortie.contains('('), "l'aide n'a pas commencé de sauvegarde");
            QTest::qWait(int(hasard.bounded(40)));
            p.kill();
            QVERIFY(p.waitForFinished(10000));
            sortie += p.readAllStandardOutput();
            if (sortie.lastIndexOf('(') > sortie.lastIndexOf(')'))
                ++pendant;
            // A kill while Qt writes its lock file leaves it without the
            // process number, and Qt then waits 30 s before it takes the
            // lock as stale: the next run starts without it.
            QFile::remove(fichier + ".lock");

            QSettings s(fichier, QSettings::IniFormat);
            s.beginGroup("Config");
            QStringList valeurs{s.value("NDecimal").toString()};
            for (const char* cle : Cles)
                valeurs << s.value(cle).toString();
            const QString texte = valeurs.join(' ');
            if (texte == "3 1.5 2.5 3.5 4.5 5.5 6.5 7.5" || texte == "7 2.5 3.5 4.5 5.5 6.5 7.5 8.5")
                vus << texte.left(1);
            else
                ++melanges, qWarning("%s", qPrintable(texte));
        }
        qInfo("ensembles trouvés : %s ; %d tués sur %d pendant une sauvegarde", qPrintable(vus.join(',')), pendant,
              essai);
        QCOMPARE(melanges, 0);
        QVERIFY2(pendant > 0, "aucun arrêt n'est tombé pendant une sauvegarde");
    }
};

TONNELIX_TEST(TestDConfig)
#include "tst_dconfig.moc"
