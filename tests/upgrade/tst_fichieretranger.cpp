// Both companion programs refuse a file that is no cellar (an empty file,
// another program's database): the boxes of a failed open with the cause in
// French, their exit code for it, and the file left exactly as it was.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "programmesmaj.h"

#include <QTemporaryDir>

using namespace ProgrammesMaj;

class TestFichierEtranger : public QObject {
    Q_OBJECT
private slots:
    void refuse_data()
    {
        QTest::addColumn<QString>("programme");
        QTest::addColumn<QString>("cas");
        for (const char* programme : {"Mivorel", "Quentrel"}) {
            for (const char* cas : {"vide", "autre base", "sans ANNEES"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(programme, cas))) << programme << cas;
        }
    }
    void refuse()
    {
        QFETCH(QString, programme);
        QFETCH(QString, cas);
        QTemporaryDir dossier;
        const QString base = dossier.path() + "/Tonnelix.mdb";
        {
            QFile f(base);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QStringList sql;
        if (cas == "autre base")
            sql = {"CREATE TABLE contacts (nom TEXT)", "INSERT INTO contacts VALUES ('Lucie')"};
        else if (cas == "sans ANNEES")
            sql = {"CREATE TABLE CAVE ([Index] INTEGER PRIMARY KEY)",
                   "CREATE TABLE TYPEVIN ([Index] INTEGER PRIMARY KEY)", "CREATE TABLE CRUS (Nom TEXT)"};
        if (!sql.isEmpty())
            QVERIFY(Fixture::ExecuteAPart(base, sql));
        QFile f(base);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray avant = f.readAll();
        f.close();
        EcritFichiers(dossier.path(), {{"PAYS.csv", "\"France\";\"FR\"\n"}});

        const Resultat r = Lance(CopieProgramme(programme, dossier.path()), {base});
        QCOMPARE(r.code, CodeSortie::BaseInaccessible);
        QVERIFY(Contient(r.erreurs, {"ERREUR ouverture base : " + base, "n'est pas une cave Tonnelix"}));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), avant);
        // No journal left beside it either.
        QCOMPARE(QDir(dossier.path()).entryList({"Tonnelix.mdb*"}, QDir::Files), QStringList{"Tonnelix.mdb"});
    }
};

TONNELIX_TEST(TestFichierEtranger)
#include "tst_fichieretranger.moc"
