// Copies of the cellar file made by the engine, the check of a copy, and the
// restore that puts a copy in place of the open file: never neither file,
// never the old file's log read into the new one.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/copiebase.h"
#include "core/db/majbase.h"
#include "core/db/schema.h"
#include "core/services/fichiers.h"
#include "core/services/horloge.h"
#include "core/services/profil.h"
#include "core/services/programme.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The rows of one table of a file, read with a connection of the test's own.
QStringList lignes(const QString& chemin, const QString& sql)
{
    QStringList r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lecture-test"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(chemin);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    r << q.value(0).toString();
            else
                r << QStringLiteral("ERREUR ") + q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lecture-test"));
    return r;
}

QString integrite(const QString& chemin) { return lignes(chemin, QStringLiteral("PRAGMA integrity_check")).join('\n'); }

QString noms(const QString& chemin)
{
    return lignes(chemin, QStringLiteral("SELECT [Nom vin] FROM CAVE ORDER BY [Index]")).join(',');
}

// A cellar file at a version, with a purchase named nom, at chemin.
void faitBase(const QString& chemin, const QString& version, const QString& nom)
{
    Schema::CreeBase(chemin, version, {QStringLiteral(TONNELIX_STARTER_DIR "/typevin.sql")});
    CAccesBase b(chemin, 1);
    b.Execute(QStringLiteral("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES (?, 1, 2010, 6)"), {nom});
}

// Files that hold the four base tables and yet are no cellar: tables
// without their columns, a trigger or a view of someone else's; tables
// whose columns bear the program's names but that would not take its
// writes or keep its keys; values of the wrong kind.
const QStringList Etrangeres = {"quatre tables vides",
                                "CAVE sans [Nom vin]",
                                "déclencheur",
                                "vue",
                                "6.00 sans PAYS",
                                "INFO sans version",
                                "[Index] déclaré TEXT",
                                "CAVE virtuelle",
                                "NOT NULL sans défaut",
                                "valeur par défaut",
                                "CHECK qui refuse",
                                "contrainte de table",
                                "ANNEES STRICT",
                                "colonne en trop",
                                "index unique à elle",
                                "3.00 avec PLATS",
                                "texte dans Stock",
                                "texte trop long",
                                "données binaires",
                                "[Index] hors des int",
                                "RelType hors des int",
                                "Relation de RAYONNAGE hors des int",
                                "IndexPlats hors des int",
                                "compteur au bout",
                                "compteur à la dernière clé",
                                "compteur négatif",
                                "compteur d'une autre table",
                                "RAYONNAGE virtuelle cachée",
                                "table en trop",
                                "sqlite_sequence d'une autre forme",
                                "texte avec un NUL",
                                "texte qui n'est pas de l'UTF-8",
                                "prix 1e300",
                                "prix -1e300",
                                "prix infini",
                                "stock au-delà de 32767",
                                "bouteilles non entières",
                                "millésime négatif"};

// Makes the table anew from its statement with avant replaced by apres,
// its rows kept.
void refaitTable(CAccesBase& b, const QString& table, const QString& avant, const QString& apres)
{
    const QString sql = b.Valeur("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toString();
    QVERIFY2(sql.contains(avant), qPrintable(sql));
    b.Execute(QString("ALTER TABLE %1 RENAME TO ancienne").arg(table));
    b.Execute(QString(sql).replace(avant, apres));
    b.Execute(QString("INSERT INTO %1 SELECT * FROM ancienne").arg(table));
    b.Execute("DROP TABLE ancienne");
}

void faitEtrangere(const QString& chemin, const QString& cas);

// The same, with the engine's refusal told as the test's failure.
void faitEtrangereOuEchec(const QString& chemin, const QString& cas)
{
    try {
        faitEtrangere(chemin, cas);
    } catch (const DbError& e) {
        QFAIL(qPrintable(cas + " : " + e.description()));
    }
}

void faitEtrangere(const QString& chemin, const QString& cas)
{
    if (cas == "quatre tables vides") {
        CAccesBase::FixeDelaiOccupe(1000);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "etrangere");
            db.setDatabaseName(chemin);
            QVERIFY(db.open());
            for (const char* t : {"CAVE", "TYPEVIN", "CRUS", "ANNEES"})
                QVERIFY(QSqlQuery(db).exec(QString("CREATE TABLE %1 (x)").arg(t)));
            db.close();
        }
        QSqlDatabase::removeDatabase("etrangere");
        return;
    }
    if (cas == "3.00 avec PLATS") {
        faitBase(chemin, "3.00", "Copie");
        CAccesBase b(chemin, 1);
        for (const Schema::Table& t : Schema::TablesVers("5.00"))
            if (t.nom == "PLATS")
                b.Execute(Schema::SqlCreeTable(t));
        return;
    }
    faitBase(chemin, "6.00", "Copie");
    CAccesBase b(chemin, 1);
    if (cas == "[Index] déclaré TEXT")
        refaitTable(b, "CAVE", "[Index] INTEGER PRIMARY KEY AUTOINCREMENT", "[Index] TEXT PRIMARY KEY");
    else if (cas == "CAVE virtuelle") {
        QStringList colonnes;
        for (const QString& c : b.Colonnes("CAVE"))
            colonnes << "\"" + c + "\"";
        b.Execute("DROP TABLE CAVE");
        b.Execute("CREATE VIRTUAL TABLE CAVE USING fts4(" + colonnes.join(", ") + ")");
    } else if (cas == "NOT NULL sans défaut") {
        b.Execute("UPDATE CAVE SET Cepage = ''");
        refaitTable(b, "CAVE", "[Cepage] TEXT COLLATE NOCASE", "[Cepage] TEXT NOT NULL COLLATE NOCASE");
    } else if (cas == "valeur par défaut")
        refaitTable(b, "CAVE", "[Stock] INTEGER", "[Stock] INTEGER DEFAULT 12");
    else if (cas == "CHECK qui refuse")
        refaitTable(b, "CAVE", "[Millesime] INTEGER", "[Millesime] INTEGER CHECK([Millesime] < 2015)");
    else if (cas == "contrainte de table")
        refaitTable(b, "CAVE", "<= 255))", "<= 255), CHECK([Nom vin] <> 'Nouveau 1'))");
    else if (cas == "ANNEES STRICT")
        refaitTable(b, "ANNEES", "<= 10))", "<= 10)) STRICT");
    else if (cas == "colonne en trop")
        b.Execute("ALTER TABLE CAVE ADD COLUMN Note TEXT");
    else if (cas == "index unique à elle")
        b.Execute("CREATE UNIQUE INDEX UnParAn ON CAVE (Millesime)");
    else if (cas == "texte dans Stock")
        b.Execute("UPDATE CAVE SET Stock = 'beaucoup'");
    else if (cas == "texte trop long") {
        b.Execute("PRAGMA ignore_check_constraints = 1");
        b.Execute("UPDATE CAVE SET [Nom vin] = ?", {QString(300, QChar(u'é'))});
    } else if (cas == "données binaires")
        b.Execute("UPDATE CAVE SET Cru = ?", {QByteArray("\x01\x02\x03", 3)});
    else if (cas == "CAVE sans [Nom vin]")
        b.Execute("ALTER TABLE CAVE DROP COLUMN [Nom vin]");
    else if (cas == "déclencheur")
        b.Execute("CREATE TRIGGER vide AFTER INSERT ON CAVE BEGIN DELETE FROM CAVE; DELETE FROM RAYONNAGE; END");
    else if (cas == "vue")
        b.Execute("CREATE VIEW tout AS SELECT * FROM CAVE");
    else if (cas == "6.00 sans PAYS")
        b.Execute("DROP TABLE PAYS");
    else if (cas == "INFO sans version")
        b.Execute("ALTER TABLE INFO DROP COLUMN [Version Base]");
    // Keys and references to them beyond int: read as an int, 4294967302
    // is 6, another purchase's key.
    else if (cas == "[Index] hors des int")
        b.Execute(
            "INSERT INTO CAVE ([Index], [Nom vin], RelType, Millesime, Stock) VALUES (4294967302, 'x', 1, 2010, 1)");
    else if (cas == "RelType hors des int")
        b.Execute("UPDATE CAVE SET RelType = -2147483649");
    else if (cas == "Relation de RAYONNAGE hors des int")
        b.Execute("INSERT INTO RAYONNAGE VALUES (4294967297, 1, 1, 1)");
    else if (cas == "IndexPlats hors des int")
        b.Execute("INSERT INTO PLATS (IndexPlats, Plat) VALUES (2147483648, 'Gibier')");
    // Key counters that leave no key for a new purchase, or that are not
    // the program's.
    else if (cas == "compteur au bout")
        b.Execute("UPDATE sqlite_sequence SET seq = 9223372036854775807 WHERE name = 'CAVE'");
    else if (cas == "compteur à la dernière clé")
        b.Execute("UPDATE sqlite_sequence SET seq = 2147483647 WHERE name = 'CAVE'");
    else if (cas == "compteur négatif")
        b.Execute("UPDATE sqlite_sequence SET seq = -1 WHERE name = 'CAVE'");
    else if (cas == "compteur d'une autre table")
        b.Execute("INSERT INTO sqlite_sequence VALUES ('ailleurs', 3)");
    // Objects that say in their statement what they are not: the engine
    // reads past the comment.
    else if (cas == "RAYONNAGE virtuelle cachée")
        QVERIFY(Fixture::ExecuteAPart(
            chemin,
            {"DROP TABLE RAYONNAGE",
             "CREATE VIRTUAL TABLE RAYONNAGE USING fts4([Relation] INTEGER, [Casier] INTEGER, [Coordonnees X] "
             "INTEGER, [Coordonnees Y] INTEGER)",
             "PRAGMA writable_schema = ON",
             "UPDATE sqlite_master SET sql = replace(sql, 'CREATE VIRTUAL TABLE', 'CREATE /**/ VIRTUAL TABLE') "
             "WHERE name = 'RAYONNAGE'"}));
    else if (cas == "table en trop") {
        b.Execute("CREATE TABLE ZZZ (x)");
        b.Execute("INSERT INTO ZZZ VALUES (zeroblob(1048576))");
    } else if (cas == "sqlite_sequence d'une autre forme")
        QVERIFY(Fixture::ExecuteAPart(chemin,
                                      {"PRAGMA writable_schema = ON",
                                       "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_sequence(name, seq, "
                                       "x CHECK(x > 0))' WHERE name = 'sqlite_sequence'"}));
    // Values beyond their column: a text whose bytes go on past a NUL (the
    // engine's length() and the column's CHECK stop there), bytes that are
    // no UTF-8, numbers beyond what the purchase page takes.
    else if (cas == "texte avec un NUL")
        b.Execute("UPDATE CAVE SET [Nom vin] = 'AB' || char(0) || hex(zeroblob(500))");
    else if (cas == "texte qui n'est pas de l'UTF-8")
        b.Execute("UPDATE CAVE SET [Nom vin] = CAST(x'4D6172FF67617578' AS TEXT)");
    else if (cas == "prix 1e300")
        b.Execute("UPDATE CAVE SET [Prix Achat] = 1e300");
    else if (cas == "prix -1e300")
        b.Execute("UPDATE CAVE SET [Prix Achat] = -1e300");
    else if (cas == "prix infini")
        b.Execute("UPDATE CAVE SET [Prix Achat] = 9e999");
    else if (cas == "stock au-delà de 32767")
        b.Execute("UPDATE CAVE SET Stock = 32768");
    else if (cas == "bouteilles non entières")
        b.Execute("UPDATE CAVE SET [Nbr Achat] = 6.5");
    else if (cas == "millésime négatif")
        b.Execute("UPDATE CAVE SET Millesime = -1");
}

// The part of the French refusal that names what is wrong.
QString raisonEtrangere(const QString& cas)
{
    // clang-format off
    static const QHash<QString, QString> raisons = {
        {"quatre tables vides", "la table CAVE n'a pas de colonne [Index]."},
        {"CAVE sans [Nom vin]", "la table CAVE n'a pas de colonne [Nom vin]."},
        {"déclencheur", "il contient le déclencheur (trigger) « vide », que Tonnelix ne crée pas."},
        {"vue", "il contient la vue « tout », que Tonnelix ne crée pas."},
        {"6.00 sans PAYS", "il n'a pas de table PAYS, que sa version (6.00) comporte."},
        {"INFO sans version", "la table INFO n'a pas de colonne [Version Base]."},
        {"[Index] déclaré TEXT", "la colonne [Index] de la table CAVE est déclarée « TEXT » au lieu de « INTEGER »."},
        {"CAVE virtuelle", "la table CAVE est une table virtuelle, que Tonnelix ne crée pas."},
        {"NOT NULL sans défaut", "la colonne [Cepage] de la table CAVE refuse les valeurs vides (NOT NULL)."},
        {"valeur par défaut", "la colonne [Stock] de la table CAVE a une valeur par défaut (12)."},
        {"CHECK qui refuse", "la colonne [Millesime] de la table CAVE ne porte pas les contraintes que Tonnelix lui "
                             "donne (CHECK, UNIQUE, COLLATE, AUTOINCREMENT…)."},
        {"contrainte de table", "la table CAVE porte une contrainte ou une option que Tonnelix ne lui donne pas"},
        {"ANNEES STRICT", "la table ANNEES porte une contrainte ou une option que Tonnelix ne lui donne pas"},
        {"colonne en trop", "la table CAVE a une colonne [Note], que Tonnelix ne lui donne pas à cette version."},
        {"index unique à elle", "il contient l'index « UnParAn » de la table CAVE, que Tonnelix ne crée pas."},
        {"3.00 avec PLATS", "il a une table PLATS, que sa version (3.00) ne comporte pas."},
        {"texte dans Stock", "la colonne [Stock] de la table CAVE contient « beaucoup » (ligne 1), quand elle "
                             "n'attend que des nombres entiers."},
        {"texte trop long", "la colonne [Nom vin] de la table CAVE contient un texte de 300 caractères (ligne 1), "
                            "quand elle n'en prend que 255."},
        {"données binaires", "la colonne [Cru] de la table CAVE contient des données binaires (ligne 1), quand elle "
                             "n'attend que du texte."},
        {"[Index] hors des int", "la colonne [Index] de la table CAVE contient 4294967302 (ligne 4294967302), hors "
                                 "des nombres entiers que Tonnelix garde (de -2147483648 à 2147483647)."},
        {"RelType hors des int", "la colonne [RelType] de la table CAVE contient -2147483649 (ligne 1), hors des "
                                 "nombres entiers que Tonnelix garde (de -2147483648 à 2147483647)."},
        {"Relation de RAYONNAGE hors des int", "la colonne [Relation] de la table RAYONNAGE contient 4294967297 (ligne "
                                               "1), hors des nombres entiers que Tonnelix garde"},
        {"IndexPlats hors des int", "la colonne [IndexPlats] de la table PLATS contient 2147483648 (ligne 2147483648), "
                                    "hors des nombres entiers que Tonnelix garde"},
        {"compteur au bout", "le compteur des clés de la table CAVE (sqlite_sequence) est à 9223372036854775807 : il "
                             "ne reste aucune clé pour une nouvelle ligne (Tonnelix en donne de 1 à 2147483647)."},
        {"compteur à la dernière clé", "le compteur des clés de la table CAVE (sqlite_sequence) est à 2147483647 : il "
                                       "ne reste aucune clé pour une nouvelle ligne"},
        {"compteur négatif", "le compteur des clés de la table CAVE (sqlite_sequence) est à -1, hors des clés que "
                             "Tonnelix donne (de 1 à 2147483647)."},
        {"compteur d'une autre table", "il a un compteur de clés (sqlite_sequence) pour « ailleurs », qui n'est pas "
                                       "une table de Tonnelix à clé numérotée."},
        {"RAYONNAGE virtuelle cachée", "la table RAYONNAGE est une table virtuelle, que Tonnelix ne crée pas."},
        {"table en trop", "il contient la table « ZZZ », que Tonnelix ne crée pas."},
        {"sqlite_sequence d'une autre forme", "sa table sqlite_sequence, où le moteur tient les compteurs des clés, "
                                              "n'est pas celle que le moteur crée."},
        {"texte avec un NUL", "la colonne [Nom vin] de la table CAVE contient un texte de 1003 caractères (ligne 1), "
                              "quand elle n'en prend que 255."},
        {"texte qui n'est pas de l'UTF-8", "la colonne [Nom vin] de la table CAVE contient un texte qui n'est pas de "
                                           "l'UTF-8 valide (ligne 1)."},
        {"prix 1e300", "la colonne [Prix Achat] de la table CAVE contient 1E+300 (ligne 1), hors des valeurs que "
                       "Tonnelix y garde (de 0 à 999999999,99)."},
        {"prix -1e300", "la colonne [Prix Achat] de la table CAVE contient -1E+300 (ligne 1), hors des valeurs que "
                        "Tonnelix y garde (de 0 à 999999999,99)."},
        {"prix infini", "la colonne [Prix Achat] de la table CAVE contient un nombre infini (ligne 1), hors des "
                        "valeurs que Tonnelix y garde (de 0 à 999999999,99)."},
        {"stock au-delà de 32767", "la colonne [Stock] de la table CAVE contient 32768 (ligne 1), hors des valeurs "
                                   "que Tonnelix y garde (de 0 à 32767)."},
        {"bouteilles non entières", "la colonne [Nbr Achat] de la table CAVE contient 6,5 (ligne 1), quand elle "
                                    "n'attend que des nombres entiers."},
        {"millésime négatif", "la colonne [Millesime] de la table CAVE contient -1 (ligne 1), hors des valeurs que "
                              "Tonnelix y garde (de 0 à 32767)."},
    };
    // clang-format on
    return "n'est pas une base Tonnelix : " + raisons.value(cas);
}

// Two purchases recorded as page 2 records one (the key read from the new
// row before it is written); gives their keys, read back from the file.
QList<int> deuxAchats()
{
    QList<int> cles;
    for (const char* nom : {"Nouveau 1", "Nouveau 2"}) {
        if (!OuvreTable("Test::Achat", "CAVE"))
            return {};
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        rs.AddNew();
        const QVariant cle = rs.GetFieldValue("Index");
        rs.SetFieldValue("Nom vin", QString(nom));
        rs.SetFieldValue("RelType", 1);
        rs.SetFieldValue("Millesime", 2020);
        rs.SetFieldValue("Stock", 6);
        rs.SetFieldValue("Nbr Achat", 6.0);
        rs.SetFieldValue("Prix Achat", 60.0);
        rs.SetFieldValue("Cote", 10);
        try {
            rs.Update();
        } catch (const DbError& e) {
            FermeTable();
            qWarning("%s", qPrintable(e.description()));
            return {};
        }
        FermeTable();
        const QVariant lue = g_pAccesBase->Valeur("SELECT [Index] FROM CAVE WHERE [Nom vin] = ?", {QString(nom)});
        if (lue.isNull() || lue.toInt() != cle.toInt() || cle.toInt() <= 0)
            return {};
        cles << cle.toInt();
    }
    return cles;
}

QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of a folder, hidden ones included, but the journal of the
// cellar open there, which comes and goes with the program's writes.
QStringList fichiers(const QString& dossier)
{
    QStringList f = QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
    f.removeAll("Tonnelix.mdb-wal");
    f.removeAll("Tonnelix.mdb-shm");
    return f;
}

// The hidden files of a folder: copies not yet in their place.
QStringList cachees(const QString& dossier)
{
    return QDir(dossier).entryList({".Tonnelix*"}, QDir::Files | QDir::Hidden | QDir::System);
}

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

// The files that process pid holds open although their names are gone.
QStringList effacesOuverts(qint64 pid)
{
    QStringList r;
    const QString dossier = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(dossier).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString cible = QFile::symLinkTarget(dossier + "/" + fd);
        if (cible.endsWith(" (deleted)"))
            r << cible;
    }
    return r;
}

// Sends one order to the helper that holds the file, and waits until it is
// done.
bool ordonne(QProcess& p, const QByteArray& ordre)
{
    p.write(ordre + "\n");
    QByteArray sortie;
    while (!sortie.contains("fait\n") && p.waitForReadyRead(30000))
        sortie += p.readAllStandardOutput();
    return sortie.contains("fait\n");
}

} // namespace

class TestCopieBase : public QObject {
    Q_OBJECT
private slots:
    // The numbers of the refusals are told as a French user reads them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French)); }

    // What the check of a copy says of files of every kind.
    void verification_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("version"); // when sound
        QTest::addColumn<QString>("erreur");  // part of the French text, when refused
        QTest::newRow("6.00") << "6.00" << "6.00" << "";
        QTest::newRow("5.00") << "5.00" << "5.00" << "";
        QTest::newRow("3.00") << "3.00" << "3.00" << "";
        QTest::newRow("2.00") << "2.00" << "2.00" << "";
        QTest::newRow("première version, sans INFO") << "base" << "" << "";
        QTest::newRow("INFO sans ligne") << "info vide" << "" << "";
        QTest::newRow("texte") << "texte" << "" << "n'est pas une base de données Tonnelix";
        QTest::newRow("vide") << "vide" << "" << "n'a pas de table CAVE";
        QTest::newRow("tronqué") << "tronque" << "" << "endommagé";
        QTest::newRow("page abîmée") << "abime" << "" << "endommagé";
        QTest::newRow("une autre base") << "autre" << "" << "n'a pas de table CAVE";
        QTest::newRow("version inconnue") << "9.00" << "" << "version de base que Tonnelix ne connaît pas (« 9.00 »)";
        // A file the upgrade chain brought from the first version to the
        // last, copied by the engine as a backup is.
        QTest::newRow("mise à jour depuis la première version") << "chaîne" << "6.00" << "";
        // The one the build puts beside the program, made the same way.
        QTest::newRow("cave de départ") << "départ" << "6.00" << "";
        // The last step's INFO row not written: its tables are those of
        // 5.00, its version 3.00 (the chain goes on from there).
        QTest::newRow("tables de 5.00, INFO de 3.00") << "INFO en retard" << "3.00" << "";
        QTest::newRow("absent") << "absent" << "" << "Save200611051407.mdb est introuvable.";
        QTest::newRow("dossier") << "dossier" << "" << "Save200611051407.mdb est un dossier, pas une copie de la base.";
        QTest::newRow("tube") << "tube" << "" << "Save200611051407.mdb est un tube nommé, pas une copie de la base.";
        QTest::newRow("lien vers un périphérique")
            << "périphérique" << "" << "Save200611051407.mdb est un périphérique, pas une copie de la base.";
        QTest::newRow("lien vers rien") << "lien perdu" << "" << "Save200611051407.mdb est introuvable.";
        // Refused on its size alone, before the engine reads it: a cellar
        // at the start of a file that goes on past the limit.
        QTest::newRow("trop grand") << "trop grand" << ""
                                    << "Save200611051407.mdb fait " + QLocale().toString(CopieBase::TailleMax + 1)
                + " octets : aucune copie de la base n'est aussi grande";
        for (const QString& cas : Etrangeres)
            QTest::newRow(qPrintable(cas)) << cas << "" << raisonEtrangere(cas);
        // clang-format on
    }
    void verification()
    {
        QFETCH(QString, cas);
        QFETCH(QString, version);
        QFETCH(QString, erreur);
        QTemporaryDir d;
        const QString chemin = d.path() + "/Save200611051407.mdb";
        if (Etrangeres.contains(cas)) {
            faitEtrangereOuEchec(chemin, cas);
            if (QTest::currentTestFailed())
                return;
        } else if (Schema::Versions().contains(cas)) {
            faitBase(chemin, cas, "Margaux");
        } else if (cas == "chaîne") {
            Fixture::BaseOuverte vieille("base");
            Profil::EcritTexte(Profil::Config, "Version Base", "");
            ChaineMiseAJourBase();
            ChaineMiseAJourBase();
            QCOMPARE(Fixture::Valeur("SELECT [Version Base] FROM INFO").toString(), QString("6.00"));
            CopieBase::Copie(vieille.Chemin(), chemin);
        } else if (cas == "départ") {
            const QString depart = QCoreApplication::applicationDirPath() + "/../bin/Tonnelix.mdb";
            if (!QFileInfo::exists(depart))
                QSKIP("no starter cellar built");
            QVERIFY(QFile::copy(depart, chemin));
        } else if (cas == "INFO en retard") {
            faitBase(chemin, "5.00", "Margaux");
            CAccesBase b(chemin, 1);
            b.Execute("UPDATE INFO SET [Version Base] = '3.00'");
        } else if (cas == "dossier") {
            QVERIFY(QDir().mkdir(chemin));
        } else if (cas == "tube") {
            QVERIFY(::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0);
        } else if (cas == "périphérique") {
            QVERIFY(QFile::link("/dev/zero", chemin));
        } else if (cas == "lien perdu") {
            QVERIFY(QFile::link(d.path() + "/parti.mdb", chemin));
        } else if (cas == "info vide" || cas == "9.00") {
            faitBase(chemin, "6.00", "Margaux");
            CAccesBase b(chemin, 1);
            if (cas == "9.00")
                b.Execute("UPDATE INFO SET [Version Base] = ?", {QStringLiteral("9.00")});
            else
                b.Execute("DELETE FROM INFO");
        } else if (cas == "trop grand") {
            faitBase(chemin, "6.00", "Margaux");
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(CopieBase::TailleMax + 1)); // sparse: no disk used
        } else if (cas == "texte") {
            ecrit(chemin, QByteArray("Ceci n'est pas une base.\n").repeated(50));
        } else if (cas == "vide") {
            ecrit(chemin, QByteArray());
        } else if (cas == "tronque" || cas == "abime") {
            Schema::CreeBase(chemin, "6.00",
                             {QStringLiteral(TONNELIX_STARTER_DIR "/typevin.sql"),
                              QStringLiteral(TONNELIX_STARTER_DIR "/annees.sql")});
            QByteArray octets = contenu(chemin);
            QVERIFY(octets.size() > 16 * 4096);
            if (cas == "tronque")
                octets.truncate(octets.size() / 2);
            else
                for (int i = 0; i < 4096; ++i)
                    octets[octets.size() / 2 + i] = char(0x5A);
            ecrit(chemin, octets);
        } else if (cas == "autre") {
            CAccesBase::FixeDelaiOccupe(1000);
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "autre");
            db.setDatabaseName(chemin);
            QVERIFY(db.open());
            QSqlQuery(db).exec("CREATE TABLE clients (nom TEXT)");
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("autre");
        }
        // (The file too big is not read whole here either.)
        const bool ordinaire = QFileInfo(chemin).isFile() && cas != "trop grand";
        const QByteArray avant = ordinaire ? contenu(chemin) : QByteArray();
        try {
            const QString v = CopieBase::Verifie(chemin);
            QVERIFY2(erreur.isEmpty(), qPrintable("accepted: " + v));
            QCOMPARE(v, version);
        } catch (const DbError& e) {
            QVERIFY2(!erreur.isEmpty(), qPrintable(e.description()));
            QVERIFY2(e.description().contains(erreur), qPrintable(e.description()));
        }
        // The check only reads.
        if (ordinaire)
            QCOMPARE(contenu(chemin), avant);
    }

    // The copy is made by the engine, from what the open file holds (its
    // log included), and is a sound file of its own.
    void copieDuFichierOuvert()
    {
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Château Ouvert";
        Fixture::AjouteAchat(a);
        const QString cible = base.Dossier() + "/Save202601020304.mdb";
        CopieBase::Copie(base.Chemin(), cible);
        QCOMPARE(integrite(cible), QString("ok"));
        QCOMPARE(noms(cible), QString("Château Ouvert"));
        QVERIFY(!QFile::exists(cible + "-wal"));
        QCOMPARE(CopieBase::Verifie(cible), QString("6.00"));
    }

    // A copy that cannot be made says why in French; a name that was there
    // stays as it was, a file begun is removed.
    void copieRatee_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("existe déjà") << "existe" << "existe déjà";
        QTest::newRow("disque plein") << "plein" << "Le disque est plein.";
        QTest::newRow("dossier absent") << "dossier" << "ne peut pas être écrit";
        QTest::newRow("source qui n'est pas une base") << "source" << "n'est pas une base de données";
        // clang-format on
    }
    void copieRatee()
    {
        QFETCH(QString, cas);
        QFETCH(QString, erreur);
        Fixture::FichierBase f;
        QString source = f.Chemin();
        QString cible = f.Dossier() + "/Save202601020304.mdb";
        if (cas == "existe") {
            CopieBase::Copie(source, cible);
        } else if (cas == "plein") {
            if (!QFile::exists("/dev/full"))
                QSKIP("no /dev/full here");
            QVERIFY(QFile::link("/dev/full", cible));
        } else if (cas == "dossier") {
            cible = f.Dossier() + "/absent/Save202601020304.mdb";
        } else {
            source = f.Dossier() + "/texte.mdb";
            ecrit(source, QByteArray("pas une base ").repeated(100));
        }
        const QFileInfo avant(cible);
        const QByteArray octets = cas == "plein" ? QByteArray() : contenu(cible);
        try {
            CopieBase::Copie(source, cible);
            QFAIL("copied");
        } catch (const DbError& e) {
            QVERIFY2(e.description().contains(erreur), qPrintable(e.description()));
        }
        if (cas == "existe") {
            QCOMPARE(contenu(cible), octets);
        } else if (cas == "plein") {
            QVERIFY(QFileInfo(cible).isSymLink());
        } else {
            QVERIFY(!QFileInfo::exists(cible));
        }
    }

    // A restore puts the copy in place: the file open again shows the
    // copy's rows, no temporary file stays, the copy itself is untouched.
    void remplacement()
    {
        // The kept copy is named after the clock's minute.
        const Fixture::HorlogeFixee horloge(QDateTime(QDate(2006, 11, 5), QTime(14, 7, 59)));
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Avant";
        Fixture::AjouteAchat(a);
        const QString copie = base.Dossier() + "/Save200611051407.mdb";
        CopieBase::Copie(base.Chemin(), copie);
        g_pAccesBase->Execute("UPDATE CAVE SET [Nom vin] = 'Après'");
        Fixture::AjouteAchat(a);
        const QByteArray octetsCopie = contenu(copie);

        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QVERIFY(r.ouverte);
        QVERIFY(r.erreur.isEmpty());
        QCOMPARE(r.version, QString("6.00"));
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(Fixture::Valeur("SELECT group_concat([Nom vin]) FROM CAVE").toString(), QString("Avant"));
        // Writes go to the restored file, and new purchases get their keys.
        QCOMPARE(deuxAchats().size(), 2);
        QCOMPARE(Fixture::Compte("CAVE"), 3);
        QCOMPARE(contenu(copie), octetsCopie);
        QCOMPARE(cachees(base.Dossier()), QStringList());
        // The file replaced stays beside it as a saved copy of this minute.
        QCOMPARE(QFileInfo(r.gardee).fileName(), QString("Save200611051407-avant-restauration.mdb"));
        QCOMPARE(CopieBase::Verifie(r.gardee), QString("6.00"));
        QCOMPARE(noms(r.gardee), QString("Après,Avant"));
    }

    // A copy refused leaves the open file as it was, open.
    void remplacementRefuse_data()
    {
        // clang-format off
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("copie abîmée") << "texte" << "n'est pas une base de données Tonnelix";
        QTest::newRow("copie absente") << "absente" << "introuvable";
        QTest::newRow("base tenue par un autre programme") << "tenue" << "utilisée par un autre programme";
        QTest::newRow("second nom de la base ouverte") << "lien" << "est la base de données ouverte elle-même, sous un autre nom : une base ne peut pas être remplacée par elle-même.";
        for (const QString& cas : Etrangeres)
            QTest::newRow(qPrintable(cas)) << cas << raisonEtrangere(cas);
        // clang-format on
    }
    void remplacementRefuse()
    {
        QFETCH(QString, cas);
        QFETCH(QString, erreur);
        CAccesBase::FixeDelaiOccupe(200);
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Vivant";
        Fixture::AjouteAchat(a);
        const QString copie = base.Dossier() + "/Save200611051407.mdb";
        std::unique_ptr<CAccesBase> autre;
        if (Etrangeres.contains(cas)) {
            faitEtrangereOuEchec(copie, cas);
            if (QTest::currentTestFailed())
                return;
        } else if (cas == "texte") {
            ecrit(copie, QByteArray("abîmé ").repeated(500));
        } else if (cas == "tenue") {
            faitBase(copie, "6.00", "Copie");
            autre = std::make_unique<CAccesBase>(base.Chemin(), 1);
            autre->Valeur("SELECT count(*) FROM CAVE");
        } else if (cas == "lien") {
            QVERIFY(::link(QFile::encodeName(base.Chemin()).constData(), QFile::encodeName(copie).constData()) == 0);
        }
        const QStringList avant = fichiers(base.Dossier());
        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        CAccesBase::FixeDelaiOccupe(5000);
        QVERIFY(!r.fait);
        QVERIFY(r.ouverte);
        QVERIFY2(r.erreur.contains(erreur), qPrintable(r.erreur));
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(Fixture::Valeur("SELECT group_concat([Nom vin]) FROM CAVE").toString(), QString("Vivant"));
        autre.reset();
        QCOMPARE(integrite(base.Chemin()), QString("ok"));
        // The cellar takes the program's writes as before.
        const int derniere = Fixture::Valeur("SELECT max([Index]) FROM CAVE").toInt();
        QCOMPARE(deuxAchats(), (QList<int>{derniere + 1, derniere + 2}));
        QCOMPARE(cachees(base.Dossier()), QStringList());
        QCOMPARE(QDir(base.Dossier()).entryList({"*avant-restauration*"}), QStringList());
        // Nothing was made beside the copy or the cellar: no journal of the
        // copy, no hidden file (the cellar's own journal comes and goes
        // with the program's writes).
        QCOMPARE(fichiers(base.Dossier()), avant);
    }

    // A copy in WAL mode (a copy of the cellar file made by hand) in a
    // folder where the engine can make nothing beside it: its "-wal" and
    // "-shm" names held by links to nowhere, and the folder read-only where
    // the tests do not run as root. Alone, it is read as it stands and restored. With
    // its journal, which holds a purchase, it is refused with what the
    // engine needs, never called damaged; where the engine can write beside
    // it, it is restored with the journal's purchase. Nothing is left beside
    // it but the engine's shared memory of a journal read.
    void copieEnWal_data()
    {
        // clang-format off
        QTest::addColumn<bool>("journal");
        QTest::addColumn<bool>("ferme");
        QTest::newRow("seule, dans un dossier fermé") << false << true;
        QTest::newRow("avec son journal, dans un dossier fermé") << true << true;
        QTest::newRow("avec son journal") << true << false;
        // clang-format on
    }
    void copieEnWal()
    {
        QFETCH(bool, journal);
        QFETCH(bool, ferme);
        Fixture::BaseOuverte base;
        Fixture::Achat a;
        a.nom = "Vivant";
        Fixture::AjouteAchat(a);
        QTemporaryDir d;
        const QString copie = d.path() + "/Save200611051407.mdb";
        {
            // Copied while the cellar is open, its last purchase still in
            // its journal.
            Fixture::FichierBase f;
            faitBase(f.Dossier() + "/cave.mdb", "6.00", "Copie");
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "wal");
            db.setDatabaseName(f.Dossier() + "/cave.mdb");
            QVERIFY(db.open());
            QSqlQuery q(db);
            for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0",
                                    "INSERT INTO CAVE ([Nom vin]) VALUES ('Dans le journal')"})
                QVERIFY2(q.exec(sql), sql);
            QVERIFY(QFile::copy(f.Dossier() + "/cave.mdb", copie));
            if (journal)
                QVERIFY(QFile::copy(f.Dossier() + "/cave.mdb-wal", copie + "-wal"));
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("wal");
        }
        QCOMPARE(contenu(copie).mid(18, 2), QByteArray("\x02\x02"));
        if (ferme) {
            // The engine follows no link there, and makes no file through one.
            QVERIFY(QFile::link(d.path() + "/absent/shm", copie + "-shm"));
            if (!journal)
                QVERIFY(QFile::link(d.path() + "/absent/wal", copie + "-wal"));
            QVERIFY(QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        const QStringList avant = fichiers(d.path());
        QString erreur;
        try {
            QCOMPARE(CopieBase::Verifie(copie), QString("6.00"));
        } catch (const DbError& e) {
            erreur = e.description();
        }
        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(r.erreur, erreur);
        if (journal && ferme) {
            QCOMPARE(erreur,
                     "Le fichier " + copie + " se lit avec son journal, " + copie
                         + "-wal, et le moteur de base de données n'a pas pu écrire à côté de lui ce qu'il "
                           "lui faut pour le lire : vérifiez que le dossier "
                         + d.path() + " est accessible en écriture, puis recommencez.");
            QVERIFY(!r.fait);
            QCOMPARE(noms(base.Chemin()), QString("Vivant"));
        } else {
            QVERIFY2(r.fait, qPrintable(r.erreur));
            QCOMPARE(noms(base.Chemin()), QString(journal ? "Copie,Dans le journal" : "Copie"));
        }
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(deuxAchats().size(), 2);
        QStringList apres = fichiers(d.path());
        if (journal && !ferme)
            QVERIFY(apres.removeOne("Save200611051407.mdb-shm"));
        QCOMPARE(apres, avant);
    }

    // A copy taken in the middle of a write, with the rollback journal that
    // write left: read only, the engine never rolls it back, so the copy is
    // refused as no cellar, without advice about the folder's rights that
    // could never help.
    void copieAvecEcritureInachevee()
    {
        Fixture::BaseOuverte base;
        QTemporaryDir d;
        const QString copie = d.path() + "/Save200611051407.mdb";
        {
            Fixture::FichierBase f;
            const QString cave = f.Dossier() + "/cave.mdb";
            faitBase(cave, "6.00", "Copie");
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inachevee");
            db.setDatabaseName(cave);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // A cache of a few pages: the write spills into the file, its
            // old pages kept in the journal.
            for (const char* sql : {"PRAGMA journal_mode = DELETE", "PRAGMA cache_size = 2", "BEGIN"})
                QVERIFY2(q.exec(sql), sql);
            for (int i = 0; i < 400; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO CAVE ([Nom vin]) VALUES ('%1')")
                                   .arg(QString(200, QLatin1Char('a' + i % 26)))));
            QVERIFY(QFileInfo(cave + "-journal").size() > 0);
            QVERIFY(QFile::copy(cave, copie));
            QVERIFY(QFile::copy(cave + "-journal", copie + "-journal"));
            QVERIFY(q.exec("ROLLBACK"));
            q = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("inachevee");
        }
        const QString attendu = "Le fichier " + copie + " n'est pas une base de données Tonnelix, ou il est endommagé.";
        QString erreur;
        try {
            CopieBase::Verifie(copie);
        } catch (const DbError& e) {
            erreur = e.description();
        }
        QCOMPARE(erreur, attendu);
        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        QVERIFY(!r.fait);
        QCOMPARE(r.erreur, attendu);
        QVERIFY(g_pAccesBase->EstOuverte());
        QCOMPARE(deuxAchats().size(), 2);
    }

    // The engine's statistics in a copy (ANALYZE of a SQLite tool, its rows
    // made to lie to the planner, an empty sqlite_stat4): the copy passes the
    // check and is restored without them, compacted; the copy keeps them.
    void statistiquesDuMoteur()
    {
        Fixture::BaseOuverte base;
        const QString copie = base.Dossier() + "/Save200611051407.mdb";
        faitBase(copie, "6.00", "Copie");
        QVERIFY(Fixture::ExecuteAPart(copie,
                                      {"ANALYZE", "UPDATE sqlite_stat1 SET stat = '1000000 1 1'",
                                       "CREATE TABLE stat4 (tbl, idx, neq, nlt, ndlt, sample)",
                                       "PRAGMA writable_schema = ON",
                                       "UPDATE sqlite_master SET name = 'sqlite_stat4', tbl_name = "
                                       "'sqlite_stat4', sql = 'CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,"
                                       "sample)' WHERE name = 'stat4'"}));
        const QString statistiques = "SELECT name FROM sqlite_master WHERE name LIKE 'sqlite_stat%' ORDER BY name";
        QCOMPARE(lignes(copie, statistiques), (QStringList{"sqlite_stat1", "sqlite_stat4"}));
        QVERIFY(!lignes(copie, "SELECT * FROM sqlite_stat1").isEmpty());
        QCOMPARE(CopieBase::Verifie(copie), QString("6.00"));
        const QByteArray octets = contenu(copie);

        const CopieBase::Resultat r = CopieBase::Remplace(*g_pAccesBase, copie);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(lignes(base.Chemin(), statistiques), QStringList());
        QCOMPARE(Fixture::Valeur("PRAGMA freelist_count").toInt(), 0);
        QCOMPARE(integrite(base.Chemin()), QString("ok"));
        QCOMPARE(noms(base.Chemin()), QString("Copie"));
        QCOMPARE(deuxAchats().size(), 2);
        QCOMPARE(contenu(copie), octets);
    }

    // Every copy the program's own backup makes restores, at every version
    // of the cellar, with rows in every table the version has, their values
    // at the ends of what the program takes; so does the backup of a cellar
    // that a SQLite tool analysed.
    void sauvegardeRestauree_data()
    {
        // clang-format off
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("analysee");
        for (const QString& v : Schema::Versions())
            QTest::newRow(qPrintable(v)) << v << false;
        QTest::newRow("6.00, analysée par sqlite3") << "6.00" << true;
        // clang-format on
    }
    void sauvegardeRestauree()
    {
        QFETCH(QString, version);
        QFETCH(bool, analysee);
        Fixture::BaseOuverte base(version, true);
        CAccesBase& b = *g_pAccesBase;
        b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cru, Millesime, [Nbr Achat], Stock, "
                  "[Prix Achat], [Date Achat], Cote) VALUES (?, 1, '', ?, 32767, 32767, 32767, ?, '05/11/2006', 99)",
                  {QString(255, QChar(u'é')), "Grand Cru", Schema::MontantMax});
        b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, [Nbr Achat], Stock, [Prix Achat], Cote) VALUES "
                  "('Rien', 1, 0, 0, 0, 0, 1)");
        const int cle = b.Valeur("SELECT min([Index]) FROM CAVE").toInt();
        if (b.TableExiste("RAYONNAGE"))
            b.Execute("INSERT INTO RAYONNAGE VALUES (?, 99, 99, 99)", {cle});
        if (b.TableExiste("PLATS")) {
            b.Execute("INSERT INTO PLATS (Plat) VALUES ('Gigot')");
            b.Execute("INSERT INTO DOMAINES (Domaine, Type) VALUES ('Clos', 'Jura')");
            b.Execute("UPDATE TYPEVIN SET RelPlats = '*1,', Temperature = '12-14'");
        }
        if (b.TableExiste("PAYS"))
            b.Execute("INSERT INTO PAYS (Pays, Nic) VALUES ('FRANCE', 'FR')");
        if (analysee)
            QVERIFY(Fixture::ExecuteAPart(base.Chemin(), {"ANALYZE"}));
        const QString info = b.TableExiste("INFO") ? b.Valeur("SELECT [Version Base] FROM INFO").toString() : "";
        const QString avant = noms(base.Chemin());

        const QString cible = base.Dossier() + "/Save200611051407.mdb";
        const CopieBase::Resultat s = CopieBase::Sauvegarde(b, cible);
        QVERIFY2(s.fait, qPrintable(s.erreur));
        QCOMPARE(CopieBase::Verifie(cible), info);
        b.Execute("DELETE FROM CAVE");
        const CopieBase::Resultat r = CopieBase::Remplace(b, cible);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(r.version, info);
        QCOMPARE(noms(base.Chemin()), avant);
        QCOMPARE(deuxAchats().size(), 2);
    }

    // The program killed between the copy and the rename: the live file is
    // whole and sound, with its own rows.
    void tueEntreLaCopieEtLeRenommage()
    {
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Vivant', 1, 2010, 6)");
        }
        QTemporaryDir d;
        const QString copie = live.Dossier() + "/Save200611051407.mdb";
        faitBase(copie, "6.00", "Copie");

        QProcess p;
        QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {live.Chemin(), copie}, "copie faite"));
        // The copy is there beside the file, not yet in its place.
        QCOMPARE(cachees(live.Dossier()).size(), 1);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        QCOMPARE(integrite(live.Chemin()), QString("ok"));
        QCOMPARE(noms(live.Chemin()), QString("Vivant"));
        QCOMPARE(noms(copie), QString("Copie"));
        CAccesBase b(live.Chemin(), 1);
        QVERIFY(b.EstOuverte());
        // The next backup removes the hidden copy the kill left.
        const CopieBase::Resultat r = CopieBase::Sauvegarde(b, live.Dossier() + "/Save200611051408.mdb");
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(cachees(live.Dossier()), QStringList());
    }

    // A backup copies whatever the cellar holds: it is checked whole, not
    // as a cellar a restore would take.
    void sauvegardeDeToutFichier()
    {
        Fixture::BaseOuverte base;
        g_pAccesBase->Execute("CREATE TRIGGER garde BEFORE DELETE ON CAVE BEGIN SELECT 1; END");
        const QString cible = base.Dossier() + "/Save200611051407.mdb";
        const CopieBase::Resultat r = CopieBase::Sauvegarde(*g_pAccesBase, cible);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(integrite(cible), QString("ok"));
        QCOMPARE(cachees(base.Dossier()), QStringList());
    }

    // A backup killed between its copy and its rename leaves nothing under
    // the backup's name; the next restore removes its hidden copy.
    void sauvegardeTueeAvantLeRenommage()
    {
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Vivant', 1, 2010, 6)");
        }
        const QString cible = live.Dossier() + "/Save200611051407.mdb";
        QProcess p;
        QVERIFY(
            Fixture::LanceAide(p, "tonnelix_aide_restauration", {"sauvegarde", live.Chemin(), cible}, "copie faite"));
        QCOMPARE(cachees(live.Dossier()).size(), 1);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QVERIFY(!QFileInfo::exists(cible));
        QCOMPARE(cachees(live.Dossier()).size(), 1);

        const QString copie = live.Dossier() + "/Save200001010000.mdb";
        faitBase(copie, "6.00", "Copie");
        CAccesBase b(live.Chemin(), 1);
        const CopieBase::Resultat r = CopieBase::Remplace(b, copie);
        QVERIFY2(r.fait, qPrintable(r.erreur));
        QCOMPARE(cachees(live.Dossier()), QStringList());
    }

    // Backups killed at random moments, many times: every file the restore
    // dialog lists is a whole, sound copy, with no journal beside it.
    void sauvegardesTueesAuHasard()
    {
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            for (int i = 0; i < 300; ++i)
                b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES (?, 1, 2010, 6)",
                          {QString("Vin %1 ").arg(i).repeated(20)});
        }
        // The moments of the kills come from a seed, told, that
        // TONNELIX_GRAINE gives again.
        bool donnee = false;
        quint32 graine = qEnvironmentVariable("TONNELIX_GRAINE").toUInt(&donnee);
        if (!donnee)
            graine = QRandomGenerator::global()->generate();
        qInfo("graine %u (TONNELIX_GRAINE=%u refait ce tirage)", graine, graine);
        QRandomGenerator hasard(graine);
        QTemporaryDir d;
        int copies = 0;
        for (int essai = 0; essai < 25; ++essai) {
            QProcess p;
            QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {"boucle", live.Chemin(), d.path()}, "pret"));
            QTest::qWait(int(hasard.bounded(60)));
            p.kill();
            QVERIFY(p.waitForFinished(10000));
            const QStringList listees = QDir(d.path()).entryList({"sav*.mdb"}, QDir::Files);
            for (const QString& nom : listees) {
                const QString chemin = d.path() + "/" + nom;
                QVERIFY2(!QFileInfo::exists(chemin + "-journal"), qPrintable(nom));
                try {
                    CopieBase::Verifie(chemin);
                } catch (const DbError& e) {
                    QFAIL(qPrintable(nom + " : " + e.description()));
                }
                QFile::remove(chemin);
                ++copies;
            }
        }
        qInfo("%d copies entières vérifiées", copies);
    }

    // After a backup or a restore, the program holds the cellar as it did
    // before: a reader from another program leaves its journal in place,
    // another program is refused while it writes, and what it records then
    // is in the file after a kill.
    void verrousApresLaCopie_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::newRow("sans copie") << "-";
        QTest::newRow("après une sauvegarde") << "sauvegarde";
        QTest::newRow("après une restauration") << "restauration";
    }
    void verrousApresLaCopie()
    {
        QFETCH(QString, commande);
        Fixture::FichierBase live;
        {
            CAccesBase b(live.Chemin(), 1);
            b.Execute("INSERT INTO CAVE ([Nom vin], RelType, Millesime, Stock) VALUES ('Vivant', 1, 2010, 6)");
        }
        QTemporaryDir sauvegardes;
        QString argument = commande == "sauvegarde" ? sauvegardes.path() : "-";
        if (commande == "restauration") {
            argument = live.Dossier() + "/Save200611051407.mdb";
            CopieBase::Copie(live.Chemin(), argument);
        }
        QProcess p;
        QVERIFY(Fixture::LanceAide(p, "tonnelix_aide_restauration", {"tient", live.Chemin(), argument}, "pret"));
        QVERIFY(Fixture::Verrous(live.Chemin(), p.processId()) > 0);

        // Another program reads the cellar once, as sqlite3 or a second
        // Tonnelix would.
        QVERIFY(Fixture::ExecuteAPart(live.Chemin(), {"SELECT count(*) FROM CAVE"}));
        QVERIFY(QFileInfo::exists(live.Chemin() + "-wal"));
        QVERIFY(QFileInfo::exists(live.Chemin() + "-shm"));
        QCOMPARE(effacesOuverts(p.processId()), QStringList());
        QVERIFY(Fixture::Verrous(live.Chemin(), p.processId()) > 0);

        // What the program records now, another program reads.
        QVERIFY(ordonne(p, "achat Après"));
        QCOMPARE(noms(live.Chemin()), QString("Vivant,Après"));
        // While it writes, another program that opens the cellar is refused.
        QVERIFY(ordonne(p, "ecriture"));
        CAccesBase::FixeDelaiOccupe(100);
        {
            Fixture::Repondeur r;
            Fixture::Terminaison fin;
            ParaDB = live.Chemin();
            try {
                CAccesBase b;
                QFAIL("opened while another program writes");
            } catch (const FinProcessus&) {
            }
            CAccesBase::FixeDelaiOccupe(5000);
            QCOMPARE(r.boites.size(), 2);
            QVERIFY2(r.boites[1].texte.startsWith("La base de données est utilisée par un autre programme"),
                     qPrintable(r.boites[1].texte));
        }
        CAccesBase::FixeDelaiOccupe(5000);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(noms(live.Chemin()), QString("Vivant,Après"));
        QCOMPARE(integrite(live.Chemin()), QString("ok"));
    }

    // The cellar open here is never opened beside the engine, by its name
    // or through a link (a file to import chosen by the user, say): the
    // program keeps its locks on it.
    void baseOuverteJamaisLueACote()
    {
        Fixture::BaseOuverte base;
        QVERIFY(Fixture::Verrous(base.Chemin()) > 0);
        const QString lien = base.Dossier() + "/lien.txt";
        const QString second = base.Dossier() + "/second.txt";
        QVERIFY(QFile::link(base.Chemin(), lien));
        QVERIFY(::link(QFile::encodeName(base.Chemin()).constData(), QFile::encodeName(second).constData()) == 0);
        for (const QString& nom : {base.Chemin(), lien, second}) {
            QFile f;
            qint64 taille = 0;
            QCOMPARE(Fichiers::OuvreEnLecture(f, nom, qint64(1) << 30, &taille), Fichiers::Refus::Illisible);
            QVERIFY(!f.isOpen());
            QVERIFY2(Fixture::Verrous(base.Chemin()) > 0, qPrintable(nom));
        }
        // Closed, it is a file like any other.
        g_pAccesBase->Ferme();
        QFile f;
        qint64 taille = 0;
        QCOMPARE(Fichiers::OuvreEnLecture(f, lien, qint64(1) << 30, &taille), Fichiers::Refus::Aucun);
        g_pAccesBase->Rouvre();
    }

    // While the file is closed, every read and write is refused: nothing
    // reaches a file being replaced.
    void baseFermeeRefuseTout()
    {
        Fixture::BaseOuverte base;
        g_pAccesBase->Ferme();
        Fixture::Repondeur r;
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Execute("DELETE FROM CAVE"));
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Valeur("SELECT 1"));
        QVERIFY_THROWS_EXCEPTION(DbError, g_pAccesBase->Colonnes("CAVE"));
        QVERIFY_THROWS_EXCEPTION(DbError, Transaction t);
        QCOMPARE(OuvreRequete("Test::Fermee", "SELECT * FROM CAVE"), 0);
        QCOMPARE(r.Textes(), QStringList{"\nTest::Fermee"});
        g_pAccesBase->Rouvre();
        QCOMPARE(Fixture::Compte("CAVE"), 0);
    }
};

TONNELIX_TEST(TestCopieBase)
#include "tst_copiebase.moc"
