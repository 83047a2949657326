// Mivorel: the countries of "PAYS.csv" and the country code of the wine
// types, run as the real program beside its data files, and its dialog.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "programmesmaj.h"
#include "upgrade/mivoreldlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace ProgrammesMaj;

namespace {

const QByteArray TroisPays = "\"FRANCE\";\"FR\"\n\"ITALIE\";\"IT\"\n\"ESPAGNE\";\"ES\"\n";
const QStringList TroisLignes{"FRANCE|FR", "ITALIE|IT", "ESPAGNE|ES"};

// A cellar at 6.00 with two wine types that have no country code yet.
void ajouteTypes(const QString& base)
{
    CAccesBase b(base, 1);
    b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES ('Bordeaux Rouge', 'Médoc', '0')");
    b.Execute("INSERT INTO TYPEVIN (Type, Appellation, Etat, Nic) VALUES ('Alsace', 'Riesling', '1', 'DE')");
}

QStringList pays(const QString& base) { return Lignes(base, "SELECT Pays, Nic FROM PAYS ORDER BY rowid"); }
QStringList codesTypes(const QString& base) { return Lignes(base, "SELECT Nic FROM TYPEVIN ORDER BY [Index]"); }

} // namespace

class TestMivorel : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }
    void cleanup() { CDlgMiseAJour::FixeSansAttente(false); }

    void remplissage_data()
    {
        QTest::addColumn<Fichiers>("fichiers");
        QTest::addColumn<bool>("types");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("nic");

        const QStringList avant{"", "DE"};
        const QStringList france{"FR", "FR"};
        QTest::newRow("trois lignes LF") << Fichiers{{"PAYS.csv", TroisPays}} << true << CodeSortie::Reussite
                                         << QStringList() << TroisLignes << france;
        QTest::newRow("CR LF, accents, dernière ligne sans fin")
            << Fichiers{{"PAYS.csv", Cp1252("\"FRANCE\";\"FR\"\r\n\"RÉPUBLIQUE TCHÈQUE\";\"CZ\"")}} << true
            << CodeSortie::Reussite << QStringList() << QStringList{"FRANCE|FR", "RÉPUBLIQUE TCHÈQUE|CZ"} << france;
        QTest::newRow("nom et code tels quels") << Fichiers{{"PAYS.csv", "\" Pays-Bas \";\"nl\"\n"}} << true
                                                << CodeSortie::Reussite << QStringList() << QStringList{" Pays-Bas |nl"}
                                                << france;
        QTest::newRow("fichier vide") << Fichiers{{"PAYS.csv", ""}} << true << CodeSortie::Reussite << QStringList()
                                      << QStringList() << france;
        QTest::newRow("aucun type de vin") << Fichiers{{"PAYS.csv", TroisPays}} << false << CodeSortie::Reussite
                                           << QStringList() << TroisLignes << QStringList();
        QTest::newRow("fichier absent") << Fichiers{} << true << CodeSortie::FichierAbsent
                                        << QStringList{"« PAYS.csv » est introuvable", "/PAYS.csv"} << QStringList()
                                        << avant;
        QTest::newRow("fichier illisible") << Fichiers{{"PAYS.csv/", ""}} << true << CodeSortie::FichierAbsent
                                           << QStringList{"« PAYS.csv » est introuvable ou illisible"} << QStringList()
                                           << avant;
        // A bad line stops the program before anything is kept, the lines
        // before it included.
        QTest::newRow("ligne sans point-virgule")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\" \"IT\"\n"}} << true << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 2", "\"pays\";\"code\""} << QStringList() << avant;
        QTest::newRow("ligne sans guillemets") << Fichiers{{"PAYS.csv", "FRANCE;FR\n"}} << true
                                               << CodeSortie::FichierInvalide << QStringList{"« PAYS.csv », ligne 1"}
                                               << QStringList() << avant;
        QTest::newRow("ligne vide") << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\n\"ITALIE\";\"IT\"\n"}} << true
                                    << CodeSortie::FichierInvalide << QStringList{"« PAYS.csv », ligne 2"}
                                    << QStringList() << avant;
        QTest::newRow("ligne trop longue")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"" + QByteArray(493, 'A') + "\";\"IT\"\n"}} << true
            << CodeSortie::FichierInvalide
            << QStringList{"« PAYS.csv », ligne 2", "trop longue (500 caractères, 498 au plus)"} << QStringList()
            << avant;
        QTest::newRow("code trop long pour sa colonne")
            << Fichiers{{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\";\"ITAL\"\n"}} << true << CodeSortie::EcritureRefusee
            << QStringList{"Impossible d'écrire l'enregistrement Pays"} << QStringList() << avant;
    }
    void remplissage()
    {
        QFETCH(Fichiers, fichiers);
        QFETCH(bool, types);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, nic);

        // The program in the cellar's folder, started without an argument.
        Fixture::FichierBase f("6.00");
        if (types)
            ajouteTypes(f.Chemin());
        EcritFichiers(f.Dossier(), fichiers);
        const Resultat r = Lance(CopieProgramme("Mivorel", f.Dossier()));
        QCOMPARE(r.code, code);
        QVERIFY(Contient(r.erreurs, messages));
        if (code == CodeSortie::Reussite)
            QVERIFY2(!r.erreurs.contains("Erreur"), qPrintable(r.erreurs));
        QCOMPARE(pays(f.Chemin()), lignes);
        QCOMPARE(codesTypes(f.Chemin()), nic);
    }

    void relanceApresUnArretSansDoublon()
    {
        Fixture::FichierBase f("6.00");
        ajouteTypes(f.Chemin());
        const QString programme = CopieProgramme("Mivorel", f.Dossier());
        EcritFichiers(f.Dossier(), {{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\";\"IT\"\nESPAGNE\n"}});
        QCOMPARE(Lance(programme).code, CodeSortie::FichierInvalide);
        QCOMPARE(pays(f.Chemin()), QStringList());
        EcritFichiers(f.Dossier(), {{"PAYS.csv", TroisPays}});
        QCOMPARE(Lance(programme).code, CodeSortie::Reussite);
        QCOMPARE(pays(f.Chemin()), TroisLignes);
    }

    void baseAbsenteDuDossier()
    {
        QTemporaryDir dossier;
        EcritFichiers(dossier.path(), {{"PAYS.csv", TroisPays}});
        const Resultat r = Lance(CopieProgramme("Mivorel", dossier.path()));
        QCOMPARE(r.code, CodeSortie::BaseInaccessible);
        QVERIFY(Contient(r.erreurs, {"ERREUR ouverture base : " + dossier.path() + "/Tonnelix.mdb"}));
    }

    void baseEnArgumentDonneesDuDossierDuProgramme()
    {
        // The database where the argument says; the data files, and not
        // those beside the database, beside the program, whatever its name.
        Fixture::FichierBase f("6.00");
        EcritFichiers(f.Dossier(), {{"PAYS.csv", "\"ITALIE\";\"IT\"\n"}});
        QTemporaryDir ailleurs;
        EcritFichiers(ailleurs.path(), {{"PAYS.csv", "\"FRANCE\";\"FR\"\n"}});
        const Resultat r = Lance(CopieProgramme("Mivorel", ailleurs.path(), "AutreNom"), {f.Chemin()});
        QCOMPARE(r.code, CodeSortie::Reussite);
        QCOMPARE(pays(f.Chemin()), QStringList{"FRANCE|FR"});
        QVERIFY(!QFile::exists(ailleurs.path() + "/Tonnelix.mdb"));
    }

    void dialogueSeFermeSeulEnFinDeTravail()
    {
        Fixture::BaseOuverte b("6.00");
        Fixture::AjouteType("Bordeaux Rouge", "Médoc", "0", "");
        EcritFichiers(b.Dossier(), {{"PAYS.csv", TroisPays}});
        g_Repertoire = b.Dossier() + "/";
        Fixture::Repondeur r;
        CDlgMiseAJour::FixeSansAttente(true); // a stop would not wait
        CMivorelDlg dlg;
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.CodeDeSortie(), CodeSortie::Reussite);
        QVERIFY(r.boites.isEmpty());
        QCOMPARE(dlg.windowTitle(), QString("Mivorel"));
        auto* barre = dlg.findChild<QProgressBar*>("1000");
        QVERIFY(barre);
        QCOMPARE(barre->minimum(), 0);
        QCOMPARE(barre->maximum(), 1050);
        QCOMPARE(barre->value(), 3);
        QVERIFY(dlg.findChildren<QPushButton*>().isEmpty());
        QCOMPARE(Fixture::Compte("PAYS"), 3);
        QCOMPARE(Fixture::Valeur("SELECT Nic FROM TYPEVIN").toString(), QString("FR"));
    }

    void dialogueResteOuvertApresUnArret()
    {
        Fixture::BaseOuverte b("6.00");
        EcritFichiers(b.Dossier(), {{"PAYS.csv", "\"FRANCE\";\"FR\"\n\"ITALIE\";\"IT\"\nESPAGNE;ES\n"}});
        g_Repertoire = b.Dossier() + "/";
        Fixture::Repondeur r;
        CMivorelDlg dlg;
        bool vu = false;
        Fixture::QuandDialogue([&](QWidget* w) {
            if (w != &dlg)
                return false;
            vu = true;
            Fixture::Capture(w, "mivorel_arret");
            auto* texte = w->findChild<QLabel*>();
            vu = texte && texte->text() == "Veulliez patienter mise à jour de la base"
                 && texte->alignment().testFlag(Qt::AlignHCenter);
            QTest::keyClick(w, Qt::Key_Escape);
            return true;
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(vu);
        QCOMPARE(dlg.CodeDeSortie(), CodeSortie::FichierInvalide);
        QCOMPARE(dlg.m_Progression->value(), 3);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(r.boites[0].icone, QMessageBox::Warning);
        QVERIFY(r.boites[0].proprietaire == &dlg);
        QVERIFY(r.boites[0].texte.startsWith("Fichier « PAYS.csv », ligne 3 :"));
        QCOMPARE(Fixture::Compte("PAYS"), 0);

        // Enter closes it as well.
        CMivorelDlg encore;
        Fixture::QuandDialogue([&](QWidget* w) {
            QTest::keyClick(w, Qt::Key_Return);
            return true;
        });
        QCOMPARE(encore.exec(), int(QDialog::Accepted));
    }
};

TONNELIX_TEST(TestMivorel)
#include "tst_mivorel.moc"
