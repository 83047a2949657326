// The schema upgrade chain of the start-up: which steps run for each value of
// "Version Base" on files made at each version, what they add, the INFO row,
// the trace, the companion programs started, and their errors.
#include "../upgrade/programmesmaj.h"
#include "commun/appli.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/majbase.h"
#include "core/db/schema.h"
#include "core/services/profil.h"
#include "core/services/programme.h"
#include "core/services/trace.h"
#include "core/services/verrou.h"

#include <QTemporaryDir>
#include <optional>

namespace {

const QString VersionBase = QStringLiteral("Version Base");
const QString DossierProgramme = QStringLiteral("/opt/tonnelix");
const QString Temoin = QStringLiteral("Témoin");

// The chain's own trace lines.
const QString D02 = "Mise à jour de la base", F02 = "Fin de la MAJ Base de 0 en 2";
const QString D23 = "Mise à jour de la base de 2 en 3", F23 = "Fin de la MAJ Base de 2 en 3";
const QString D34 = "Mise à jour de la base de 3 en 4", F34 = "Fin de la MAJ Base de 3 en 4";
const QString D56 = "Mise à jour de la base de 5 en 6", F56 = "Fin de la MAJ Base de 5 en 6";

QStringList tracesDeLaChaine()
{
    QFile f(g_CheminTrace);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList res;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QString message = l.section(QChar(0xA0), 1);
        if (message.startsWith("Mise à jour de la base") || message.startsWith("Fin de la MAJ"))
            res << message;
    }
    return res;
}

// The latest schema version whose every column and table the open file has.
QString schemaDuFichier()
{
    QString version = "base";
    for (const Schema::Etape& e : Schema::Etapes()) {
        for (const Schema::Action& a : e.actions) {
            const bool present = a.genre == Schema::Action::AjoutColonne
                ? g_pAccesBase->Colonnes(a.table).contains(a.champ.nom, Qt::CaseInsensitive)
                : g_pAccesBase->TableExiste(a.table);
            if (!present)
                return version;
        }
        version = e.version;
    }
    return version;
}

// The INFO row as "version|date|author", "" without the table or its row.
QString ligneInfo()
{
    if (!g_pAccesBase->TableExiste("INFO"))
        return QString();
    auto rs = g_pAccesBase->OuvreRecordsetRequete("SELECT [Version Base], Date, Proprietaire FROM INFO");
    if (rs->IsEOF())
        return QString();
    return rs->Texte("Version Base") + "|" + rs->Texte("Date") + "|" + rs->Texte("Proprietaire");
}

// Small data files of the companion programs, for the starter wine types.
ProgrammesMaj::Fichiers fichiersDeDonnees()
{
    using ProgrammesMaj::Cp1252;
    // clang-format off
    return {{"PAYS.csv", Cp1252("\"FRANCE\";\"FR\"\r\n\"ITALIE\";\"IT\"\r\n")},
            {"PLATS.csv", Cp1252("\"Agneau\";\r\n\"Gibier\";\r\n")},
            {"DOMAINES.csv", Cp1252("\"Château Latour\";\"Bordeaux Rouge\"\r\n")},
            {"TYPEVIN.csv", Cp1252("1;BR;Bordeaux Rouge;Pauillac;Cabernet;15 ans;Graves;Puissant;2005;*2,;1200;16-18\r\n")}};
    // clang-format on
}

// The texts of the application's boxes (caption "Tonnelix"), those the
// chain shows.
QStringList boitesDeLAppli(const Fixture::Repondeur& r)
{
    QStringList t;
    for (const Boites::Demande& d : r.boites)
        if (d.titre == QLatin1String("Tonnelix"))
            t << d.texte;
    return t;
}

// What a companion program's fill leaves: a row in the first table it fills
// (PLATS for Quentrel, PAYS for Mivorel), when the file has that table.
void remplitPour(const QString& compagnon)
{
    if (compagnon == QLatin1String("Quentrel") && g_pAccesBase->TableExiste("PLATS"))
        g_pAccesBase->Execute("INSERT INTO PLATS (Plat) VALUES ('Agneau')");
    if (compagnon == QLatin1String("Mivorel") && g_pAccesBase->TableExiste("PAYS"))
        g_pAccesBase->Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
}
// A file whose earlier fills were done.
void remplitLesReferences()
{
    remplitPour("Quentrel");
    remplitPour("Mivorel");
}

// Marks the INFO row, so that a step that leaves it alone shows.
void marqueInfo()
{
    if (g_pAccesBase->TableExiste("INFO"))
        g_pAccesBase->Execute("UPDATE INFO SET Proprietaire = ?", {Temoin});
}

} // namespace

class TestMajBase : public QObject {
    Q_OBJECT

    QStringList m_programmes; // names of the companion programs started
    bool m_remplit = true;    // a companion started fills its first table
    QTemporaryDir m_traces;

private slots:
    void init()
    {
        Fixture::EffaceReglages();
        m_programmes.clear();
        m_remplit = true;
        Programme::FixeChemin(DossierProgramme + "/Tonnelix");
        MajBase::FixeLanceur([this](const QString& programme, const QString& argument) {
            // Each one beside the program, on the file this program opened.
            [&] {
                QCOMPARE(QFileInfo(programme).absolutePath(), DossierProgramme);
                QCOMPARE(argument, g_pAccesBase->Chemin());
            }();
            const QString nom = QFileInfo(programme).fileName();
            m_programmes << nom;
            // The companion's work done: the first table it fills has a row.
            if (m_remplit)
                remplitPour(nom);
            return true;
        });
        g_Trace = true;
        QFile::remove(g_CheminTrace);
        InitTrace(m_traces.path() + "/Trace");
    }
    void cleanup()
    {
        Fixture::CompagnonsFictifs();
        Programme::FixeChemin(QString());
        g_Trace = false;
        QFile::remove(g_CheminTrace);
    }

    void unDemarrage_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<QStringList>("programmes");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QStringList>("traces");

        const QStringList aucun;
        const QStringList quentrel{"Quentrel"}, mivorel{"Mivorel"};
        const QString info5 = "5.00|01/01/2006|Dorvane", info6 = "6.00|06/01/2007|Dorvane";
        QTest::newRow("base, réglage vide") << "base" << "" << "4.00" << quentrel << info5 << "5.00"
                                            << QStringList{D02, F02, D23, F23, D34, F34};
        QTest::newRow("2.00") << "2.00" << "2.00" << "4.00" << quentrel << info5 << "5.00"
                              << QStringList{D23, F23, D34, F34};
        QTest::newRow("3.00") << "3.00" << "3.00" << "4.00" << quentrel << info5 << "5.00" << QStringList{D34, F34};
        // "4.00": 3 to 4 finds its columns there and ends; 5 to 6 runs.
        QTest::newRow("5.00 au réglage 4.00") << "5.00" << "4.00" << "6.00" << mivorel << info6 << "6.00"
                                              << QStringList{D34, D56, F56};
        QTest::newRow("5.00") << "5.00" << "5.00" << "6.00" << mivorel << info6 << "6.00" << QStringList{D56, F56};
        QTest::newRow("3.00, réglage vide") << "3.00" << "" << "4.00" << quentrel << info5 << "5.00"
                                            << QStringList{D02, D23, D34, F34};
        // A file at the full schema: every step ends on its first column.
        QTest::newRow("6.00, réglage vide") << "6.00" << "" << "4.00" << aucun << "6.00|06/01/2007|" + Temoin << "6.00"
                                            << QStringList{D02, D23, D34};
        QTest::newRow("6.00 au réglage 4.00") << "6.00" << "4.00" << "6.00" << aucun << "6.00|06/01/2007|" + Temoin
                                              << "6.00" << QStringList{D34, D56};
        // The setting alone decides: an older file is left as it is.
        QTest::newRow("base au réglage 6.00") << "base" << "6.00" << "6.00" << aucun << "" << "base" << aucun;
        QTest::newRow("2.00, autre réglage") << "2.00" << "7.00" << "7.00" << aucun << "2.00|10/10/2002|" + Temoin
                                             << "2.00" << aucun;
        // clang-format on
    }
    void unDemarrage()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, avant);
        QFETCH(QString, apres);
        QFETCH(QStringList, programmes);
        QFETCH(QString, info);
        QFETCH(QString, schema);
        QFETCH(QStringList, traces);

        Fixture::BaseOuverte b(fichier);
        remplitLesReferences();
        marqueInfo();
        if (!avant.isEmpty())
            Profil::EcritTexte(Profil::Config, VersionBase, avant);
        Fixture::Repondeur r;
        ChaineMiseAJourBase();
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), apres);
        QCOMPARE(m_programmes, programmes);
        QCOMPARE(ligneInfo(), info);
        QCOMPARE(schemaDuFichier(), schema);
        QCOMPARE(tracesDeLaChaine(), traces);
    }

    // "Version Base" that cannot be saved: the chain stops after the step
    // it ran, with one box; the next start goes on from there.
    void etatNonEnregistre()
    {
        Fixture::BaseOuverte b("base");
        Fixture::Repondeur r;
        {
            Fixture::ReglagesBloques bloques;
            ChaineMiseAJourBase();
        }
        QCOMPARE(r.Textes(),
                 QStringList{Profil::TexteEchec(
                     "La mise à jour de la base s'est arrêtée ; elle reprendra au prochain démarrage.")});
        QCOMPARE(r.boites[0].titre, QString("Erreur"));
        QCOMPARE(schemaDuFichier(), QString("2.00"));
        QCOMPARE(tracesDeLaChaine(), (QStringList{D02, F02}));
        QCOMPARE(m_programmes, QStringList());
        r.Vide();
        ChaineMiseAJourBase();
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("4.00"));
        QCOMPARE(schemaDuFichier(), QString("5.00"));
        QCOMPARE(tracesDeLaChaine(), (QStringList{D02, F02, D02, D23, F23, D34, F34}));
        QCOMPARE(m_programmes, QStringList{"Quentrel"});
        QCOMPARE(ligneInfo(), QString("5.00|01/01/2006|Dorvane"));
    }

    void deuxDemarrages_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QStringList>("programmes1");
        QTest::addColumn<QString>("apres1");
        QTest::addColumn<QStringList>("programmes2");
        QTest::addColumn<QString>("info");

        const QStringList aucun;
        QTest::newRow("base, réglage vide") << "base" << "" << QStringList{"Quentrel"} << "4.00"
                                            << QStringList{"Mivorel"} << "6.00|06/01/2007|Dorvane";
        // The dishes in one start, the countries in the next.
        QTest::newRow("3.00") << "3.00" << "3.00" << QStringList{"Quentrel"} << "4.00" << QStringList{"Mivorel"}
                              << "6.00|06/01/2007|Dorvane";
        QTest::newRow("6.00, réglage vide") << "6.00" << "" << aucun << "4.00" << aucun << "6.00|06/01/2007|" + Temoin;
        // clang-format on
    }
    void deuxDemarrages()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, avant);
        QFETCH(QStringList, programmes1);
        QFETCH(QString, apres1);
        QFETCH(QStringList, programmes2);
        QFETCH(QString, info);

        // With the starter data and a purchase: no row is lost on the way.
        Fixture::BaseOuverte b(fichier, true);
        Fixture::AjouteAchat({});
        remplitLesReferences();
        const int types = Fixture::Compte("TYPEVIN"), annees = Fixture::Compte("ANNEES");
        marqueInfo();
        Profil::EcritTexte(Profil::Config, VersionBase, avant);
        Fixture::Repondeur r;
        ChaineMiseAJourBase();
        QCOMPARE(m_programmes, programmes1);
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), apres1);
        m_programmes.clear();
        ChaineMiseAJourBase();
        QCOMPARE(m_programmes, programmes2);
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("6.00"));
        QCOMPARE(ligneInfo(), info);
        QCOMPARE(schemaDuFichier(), QString("6.00"));
        QCOMPARE(r.Textes(), QStringList());
        QCOMPARE(Fixture::Compte("CAVE"), 1);
        QCOMPARE(Fixture::Compte("TYPEVIN"), types);
        QCOMPARE(Fixture::Compte("ANNEES"), annees);
        QCOMPARE(Fixture::Valeur("SELECT [Nom vin] FROM CAVE").toString(), QString("Château Test"));
    }

    void erreursDesInstructions_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("preparation");
        QTest::addColumn<int>("etape");
        QTest::addColumn<QStringList>("boites");
        QTest::addColumn<QStringList>("programmes");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QStringList>("presentes");
        QTest::addColumn<QStringList>("absentes");
        QTest::addColumn<QStringList>("traces");

        // After its first column, 0 to 2 shows 3380 like any other error and
        // goes on to the end.
        QTest::newRow("0 à 2, colonne suivante déjà là")
            << "base" << "ALTER TABLE CAVE ADD Cepage TEXT" << 0 << QStringList{"duplicate column name: Cepage"}
            << QStringList() << "2.00|10/10/2002|Dorvane" << QStringList{"CAVE.Filler2", "RAYONNAGE"} << QStringList()
            << QStringList{D02, F02};
        // 3 to 4 takes 3380 of any of its columns as "done before".
        QTest::newRow("3 à 4, deuxième colonne déjà là")
            << "3.00"
            << "ALTER TABLE TYPEVIN ADD Garde TEXT" << 2 << QStringList() << QStringList() << "3.00|11/11/2005|Dorvane"
            << QStringList{"TYPEVIN.Raisin"} << QStringList{"TYPEVIN.Terroir", "PLATS"} << QStringList{D34};
        QTest::newRow("3 à 4, index refusé")
            << "3.00" << "CREATE INDEX IndexPlats ON CAVE (Cru)" << 2 << QStringList{"IndexPlats already exists"}
            << QStringList{"Quentrel"} << "5.00|01/01/2006|Dorvane" << QStringList{"PLATS", "DOMAINES"}
            << QStringList() << QStringList{D34, F34};
        // INFO without its row: the step ends without a word and without
        // its end trace.
        QTest::newRow("2 à 3, INFO sans ligne") << "2.00"
                                                << "DELETE FROM INFO" << 1 << QStringList() << QStringList() << ""
                                                << QStringList{"CAVE.Images"} << QStringList() << QStringList{D23};
        // clang-format on
    }
    void erreursDesInstructions()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, preparation);
        QFETCH(int, etape);
        QFETCH(QStringList, boites);
        QFETCH(QStringList, programmes);
        QFETCH(QString, info);
        QFETCH(QStringList, presentes);
        QFETCH(QStringList, absentes);
        QFETCH(QStringList, traces);

        Fixture::BaseOuverte b(fichier);
        g_pAccesBase->Execute(preparation);
        Fixture::Repondeur r;
        void (*etapes[])() = {MajDeBase0to2, MajDeBase2to3, MajDeBase3to4, MajDeBase5to6};
        etapes[etape]();
        QCOMPARE(r.boites.size(), boites.size());
        for (int i = 0; i < boites.size(); ++i) {
            QVERIFY2(r.boites[i].texte.startsWith("Une instruction de la mise à jour de la base (table ")
                         && r.boites[i].texte.contains(boites[i]),
                     qPrintable(r.boites[i].texte));
            QCOMPARE(r.boites[i].titre, QString("Tonnelix"));
            QCOMPARE(r.boites[i].icone, QMessageBox::Critical);
            QCOMPARE(r.boites[i].boutons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QCOMPARE(m_programmes, programmes);
        QCOMPARE(ligneInfo(), info);
        auto existe = [](const QString& nom) {
            const QString table = nom.section('.', 0, 0), colonne = nom.section('.', 1);
            return colonne.isEmpty() ? g_pAccesBase->TableExiste(table)
                                     : g_pAccesBase->Colonnes(table).contains(colonne, Qt::CaseInsensitive);
        };
        for (const QString& p : presentes)
            QVERIFY2(existe(p), qPrintable(p));
        for (const QString& a : absentes)
            QVERIFY2(!existe(a), qPrintable(a));
        QCOMPARE(tracesDeLaChaine(), traces);
    }

    void tableImpossibleACreerLeDemarrageContinue()
    {
        // A file with RAYONNAGE but without the CAVE columns of 2.00.
        Fixture::Appli a("base");
        {
            CAccesBase b(a.fichier.Chemin(), 1);
            b.Execute("CREATE TABLE RAYONNAGE (Relation INTEGER)");
        }
        Profil::Efface(Profil::Config, VersionBase);
        Profil::EcritEntier(Profil::Config, "Trace", 1);
        Fixture::Repondeur r;
        QVERIFY(a.Demarre());
        // The chain's own box comes first (the pages may then report the
        // file's missing columns in boxes of their own).
        QVERIFY(!r.boites.isEmpty());
        QCOMPARE(boitesDeLAppli(r).size(), 1);
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QCOMPARE(r.boites[0].titre, QString("Tonnelix"));
        QVERIFY2(r.boites[0].texte.startsWith("La mise à jour de la base s'est arrêtée : la table RAYONNAGE n'a pas pu "
                                              "être créée."),
                 qPrintable(r.boites[0].texte));
        // The chain stopped there; the start-up went on.
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString());
        QVERIFY(g_CView == a.Vue());
        QVERIFY(g_pAccesBase->Colonnes("CAVE").contains("Filler2"));
        QCOMPARE(tracesDeLaChaine(), QStringList{D02});
        QVERIFY(m_programmes.isEmpty());
    }

    void compagnonIntrouvable()
    {
        MajBase::FixeLanceur({});
        Fixture::BaseOuverte b("5.00");
        remplitLesReferences();
        Profil::EcritTexte(Profil::Config, VersionBase, "5.00");
        Fixture::Repondeur r;
        ChaineMiseAJourBase();
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].icone, QMessageBox::Critical);
        QCOMPARE(r.boites[0].texte,
                 QString("Le programme de mise à jour « Mivorel » n'a pas pu être lancé :\n/opt/tonnelix/Mivorel"));
        // The step still records its version.
        QCOMPARE(ligneInfo(), QString("6.00|06/01/2007|Dorvane"));
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("6.00"));
    }

    void caveDeDepartDuBuild_data()
    {
        QTest::addColumn<ProgrammesMaj::Fichiers>("fichiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("pays");
        QTest::addColumn<int>("plats");
        QTest::addColumn<QStringList>("relances");

        QTest::newRow("avec les fichiers de données")
            << fichiersDeDonnees() << 0 << QStringList() << 2 << 2 << QStringList();
        // Before the data files exist: the schema all the same, empty
        // tables, which the first starts have filled (each companion started
        // again once its step is behind).
        QTest::newRow("sans fichier de données")
            << ProgrammesMaj::Fichiers() << 0
            << QStringList{"warning: Quentrel found no data file", "warning: Mivorel found no data file"} << 0 << 0
            << QStringList{"Quentrel", "Mivorel"};
        ProgrammesMaj::Fichiers faux = fichiersDeDonnees();
        faux["PAYS.csv"] = "\"FRANCE\";FR\r\n";
        QTest::newRow("fichier de données mal formé")
            << faux << 1 << QStringList{"« PAYS.csv », ligne 1", "Mivorel failed (exit code 3)"} << 0 << 2
            << QStringList();
    }
    void caveDeDepartDuBuild()
    {
        QFETCH(ProgrammesMaj::Fichiers, fichiers);
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        QFETCH(int, pays);
        QFETCH(int, plats);
        QFETCH(QStringList, relances);

        // The build's two steps: a file at the base version with the starter
        // data, then the chain run twice with the companion programs of the
        // folder, waited for.
        using namespace ProgrammesMaj;
        QTemporaryDir dossier;
        for (const char* p : {"Mivorel", "Quentrel"})
            CopieProgramme(p, dossier.path());
        EcritFichiers(dossier.path(), fichiers);
        const QString outils = qEnvironmentVariable("TONNELIX_BIN_DIR") + "/../outils/";
        const QString cave = dossier.path() + "/Tonnelix.mdb";
        const QString sql = QStringLiteral(TONNELIX_STARTER_DIR);
        QCOMPARE(QProcess::execute(outils + "tonnelix_creebase",
                                   {cave, "base", sql + "/typevin.sql", sql + "/crus.sql", sql + "/annees.sql"}),
                 0);
        QProcess miseAJour;
        miseAJour.start(outils + "tonnelix_miseajour", {cave, dossier.path()});
        QVERIFY(miseAJour.waitForFinished(120000));
        QCOMPARE(miseAJour.exitCode(), code);
        const QString erreurs = QString::fromUtf8(miseAJour.readAllStandardError());
        QVERIFY(Contient(erreurs, messages));
        // The user's settings are not those the build used.
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString());
        if (code != 0)
            return;
        QCOMPARE(Lignes(cave, "SELECT count(*) FROM PAYS"), QStringList{QString::number(pays)});
        QCOMPARE(Lignes(cave, "SELECT count(*) FROM PLATS"), QStringList{QString::number(plats)});

        // The first two starts on a machine without settings: nothing run,
        // nothing started, nothing said.
        Profil::EcritTexte(Profil::Config, "Base", cave);
        Fixture::Repondeur r;
        for (const char* apres : {"4.00", "6.00"}) {
            CTonnelixApp app;
            QVERIFY(app.InitInstance({"Tonnelix", "-Embedding"}));
            QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString(apres));
            QCOMPARE(ligneInfo(), QString("6.00|06/01/2007|Dorvane"));
            QVERIFY(Fixture::Compte("TYPEVIN") > 200);
        }
        QCOMPARE(m_programmes, relances);
        QCOMPARE(r.Textes(), QStringList());
    }

    // A fill that failed or was killed: its program is started again at the
    // next start, as long as its table is empty, once a start, and never
    // while one is at work on the file.
    void relance_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("avant");
        QTest::addColumn<bool>("plats");
        QTest::addColumn<bool>("pays");
        QTest::addColumn<QString>("enCours");
        QTest::addColumn<QStringList>("programmes");
        QTest::addColumn<QString>("apres");

        const QStringList aucun, quentrel{"Quentrel"}, mivorel{"Mivorel"}, lesDeux{"Quentrel", "Mivorel"};
        QTest::newRow("6.00, deux tables vides") << "6.00" << "6.00" << false << false << "" << lesDeux << "6.00";
        QTest::newRow("6.00, plats là") << "6.00" << "6.00" << true << false << "" << mivorel << "6.00";
        QTest::newRow("6.00, pays là") << "6.00" << "6.00" << false << true << "" << quentrel << "6.00";
        QTest::newRow("6.00, tout est là") << "6.00" << "6.00" << true << true << "" << aucun << "6.00";
        QTest::newRow("Quentrel au travail") << "6.00" << "6.00" << false << false << "Quentrel" << mivorel << "6.00";
        QTest::newRow("Mivorel au travail") << "6.00" << "6.00" << false << false << "Mivorel" << quentrel << "6.00";
        // Mivorel's step has not run: PAYS is not there yet.
        QTest::newRow("5.00 au réglage 6.00") << "5.00" << "6.00" << false << false << "" << quentrel << "6.00";
        // Its step starts Mivorel; Quentrel's fill of an earlier start failed.
        QTest::newRow("5.00 au réglage 4.00") << "5.00" << "4.00" << false << false << ""
                                              << QStringList{"Mivorel", "Quentrel"} << "6.00";
        // Just started by its step: not a second time in the same start.
        QTest::newRow("3.00, une seule fois") << "3.00" << "3.00" << false << false << "" << quentrel << "4.00";
        QTest::newRow("3.00, Quentrel au travail")
            << "3.00" << "3.00" << false << false << "Quentrel" << aucun << "4.00";
        // The chain's state says Mivorel has not been started yet.
        QTest::newRow("6.00, réglage vide") << "6.00" << "" << false << false << "" << quentrel << "4.00";
        QTest::newRow("6.00, autre réglage") << "6.00" << "7.00" << false << false << "" << aucun << "7.00";
        // clang-format on
    }
    void relance()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, avant);
        QFETCH(bool, plats);
        QFETCH(bool, pays);
        QFETCH(QString, enCours);
        QFETCH(QStringList, programmes);
        QFETCH(QString, apres);

        Fixture::BaseOuverte b(fichier);
        if (plats)
            remplitPour("Quentrel");
        if (pays)
            remplitPour("Mivorel");
        if (!avant.isEmpty())
            Profil::EcritTexte(Profil::Config, VersionBase, avant);
        std::optional<Verrou::Travail> autre;
        if (!enCours.isEmpty()) {
            autre.emplace(enCours, b.Chemin());
            QVERIFY(!autre->Occupe());
            QVERIFY(Verrou::EnCours(enCours, b.Chemin()));
        }
        m_remplit = false; // the companions fail
        Fixture::Repondeur r;
        ChaineMiseAJourBase();
        QCOMPARE(m_programmes, programmes);
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), apres);
        QCOMPARE(r.Textes(), QStringList());

        // The next start starts them again, as long as they fail.
        if (apres == QLatin1String("6.00") && enCours.isEmpty()) {
            m_programmes.clear();
            ChaineMiseAJourBase();
            QStringList encore;
            if (!plats)
                encore << "Quentrel";
            if (!pays && g_pAccesBase->TableExiste("PAYS"))
                encore << "Mivorel";
            QCOMPARE(m_programmes, encore);
        }
    }

    void remplissageRateRefaitAuDemarrageSuivant()
    {
        // The real programs, waited for; the first fill of dishes fails on a
        // bad line, then the file is put right.
        using namespace ProgrammesMaj;
        QTemporaryDir programmes;
        for (const char* p : {"Mivorel", "Quentrel"})
            CopieProgramme(p, programmes.path());
        ProgrammesMaj::Fichiers donnees = fichiersDeDonnees();
        donnees["PLATS.csv"] = Cp1252("\"Agneau\";\r\n\"Gibier\";\"Canard\";\r\n");
        EcritFichiers(programmes.path(), donnees);
        Programme::FixeChemin(programmes.path() + "/Tonnelix");
        QList<int> codes;
        MajBase::FixeLanceur([&](const QString& programme, const QString& argument) {
            m_programmes << QFileInfo(programme).fileName();
            codes << Lance(programme, {argument}).code;
            return true;
        });
        Fixture::Appli a("3.00");
        Profil::Efface(Profil::Config, VersionBase);
        Fixture::Repondeur r;

        QVERIFY(a.Demarre());
        QCOMPARE(m_programmes, QStringList{"Quentrel"});
        QCOMPARE(codes, QList<int>{CodeSortie::FichierInvalide});
        QCOMPARE(Fixture::Compte("PLATS"), 0);
        a.app.reset();

        EcritFichiers(programmes.path(), fichiersDeDonnees());
        QVERIFY(a.Demarre());
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("6.00"));
        QCOMPARE(m_programmes, (QStringList{"Quentrel", "Mivorel", "Quentrel"}));
        QCOMPARE(codes, (QList<int>{CodeSortie::FichierInvalide, CodeSortie::Reussite, CodeSortie::Reussite}));
        QCOMPARE(Fixture::Compte("PLATS"), 2);
        QCOMPARE(Fixture::Compte("DOMAINES"), 1);
        QCOMPARE(Fixture::Compte("PAYS"), 2);
        QCOMPARE(Fixture::Valeur("SELECT RelPlats FROM TYPEVIN WHERE Appellation = 'Pauillac'").toString(),
                 QString("*2,"));
        a.app.reset();

        // Filled: nothing is started any more.
        QVERIFY(a.Demarre());
        QCOMPARE(m_programmes.size(), 3);
        QCOMPARE(boitesDeLAppli(r), QStringList());
        a.app.reset();
    }

    void deuxDemarragesDeTonnelixAvecLesVraisProgrammes()
    {
        // The companion programs and their data files in the program's
        // folder; the cellar elsewhere, as the setting "Base" says.
        using namespace ProgrammesMaj;
        QTemporaryDir programmes;
        for (const char* p : {"Mivorel", "Quentrel"})
            CopieProgramme(p, programmes.path());
        EcritFichiers(programmes.path(), fichiersDeDonnees());
        Programme::FixeChemin(programmes.path() + "/Tonnelix");
        MajBase::FixeLanceur({});
        qputenv(VariableSansAttente, "1"); // a stopped program must not wait
        Fixture::Appli a("base");
        Profil::Efface(Profil::Config, VersionBase);
        Fixture::Repondeur r;

        QVERIFY(a.Demarre());
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("4.00"));
        // Until the next start the file has no country codes: the pages may
        // say so in boxes of their own, the chain says nothing.
        QCOMPARE(boitesDeLAppli(r), QStringList());
        r.Vide();
        QTRY_COMPARE_WITH_TIMEOUT(Fixture::Compte("DOMAINES"), 1, 30000);
        QCOMPARE(Fixture::Valeur("SELECT group_concat(Plat, ',') FROM (SELECT Plat FROM PLATS ORDER BY IndexPlats)")
                     .toString(),
                 QString("Agneau,Gibier"));
        QCOMPARE(Fixture::Valeur("SELECT RelPlats FROM TYPEVIN WHERE Appellation = 'Pauillac'").toString(),
                 QString("*2,"));
        QCOMPARE(ligneInfo(), QString("5.00|01/01/2006|Dorvane"));
        QVERIFY(!g_pAccesBase->Colonnes("TYPEVIN").contains("Nic"));
        a.app.reset();

        QVERIFY(a.Demarre());
        QCOMPARE(Profil::LitTexte(Profil::Config, VersionBase), QString("6.00"));
        QTRY_COMPARE_WITH_TIMEOUT(Fixture::Compte("PAYS"), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(Fixture::Valeur("SELECT count(*) FROM TYPEVIN WHERE Nic IS NOT 'FR'").toInt(), 0,
                                  30000);
        QCOMPARE(ligneInfo(), QString("6.00|06/01/2007|Dorvane"));
        QCOMPARE(Fixture::Compte("PLATS"), 2);
        QCOMPARE(r.Textes(), QStringList());
        a.app.reset();
        qunsetenv(VariableSansAttente);
    }
};

TONNELIX_TEST(TestMajBase)
#include "tst_majbase.moc"
