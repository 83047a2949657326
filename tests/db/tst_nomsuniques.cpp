// The growths hold each name once, whatever the case of its letters: a
// second spelling is refused as a duplicate (3022), as the file's unique
// index refuses an exact copy, while the schema stays plain SQLite.
#include "commun/fixture.h"
#include "commun/testmain.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Writes the name through a record set, as the growth dialogs do: a new
// row, or the row holding `ancien` renamed. Gives the error number, 0 when
// written.
int Ecrit(const QString& nom, const QString& ancien = QString())
{
    try {
        if (ancien.isEmpty()) {
            auto rs = g_pAccesBase->OuvreRecordsetTable("CRUS");
            rs->AddNew();
            rs->SetFieldValue("Nom", nom);
            rs->Update();
        } else {
            auto rs = g_pAccesBase->OuvreRecordsetRequete("SELECT * FROM CRUS WHERE Nom = ?", {ancien});
            if (rs->IsEOF())
                return -1;
            rs->Edit();
            rs->SetFieldValue("Nom", nom);
            rs->Update();
        }
    } catch (const DbError& e) {
        return e.numero();
    }
    return 0;
}

} // namespace

class TestNomsUniques : public QObject {
    Q_OBJECT
private slots:
    void unSeulCru_data()
    {
        // clang-format off
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<bool>("renomme"); // the other growth renamed rather than a new row
        QTest::addColumn<int>("numero");
        const int doublon = int(DbError::Nature::ValeurEnDouble);
        QTest::newRow("même nom") << "Échezeaux" << "Échezeaux" << false << doublon;
        QTest::newRow("majuscules ASCII") << "Grand Cru" << "GRAND CRU" << false << doublon;
        QTest::newRow("majuscule accentuée") << "Échezeaux" << "échezeaux" << false << doublon;
        QTest::newRow("capitales accentuées") << "Côte Rôtie" << "CÔTE RÔTIE" << false << doublon;
        QTest::newRow("minuscules accentuées") << "CHÂTEAU-GRILLET" << "château-grillet" << false << doublon;
        QTest::newRow("accent décomposé") << "Échezeaux" << QString("E\u0301chezeaux") << false << doublon;
        QTest::newRow("accents gardés") << "Côte Rôtie" << "Cote Rotie" << false << 0;
        QTest::newRow("autre nom") << "Échezeaux" << "Grands-Échezeaux" << false << 0;
        QTest::newRow("renommé en double") << "Échezeaux" << "éCHEZEAUX" << true << doublon;
        QTest::newRow("renommé autrement") << "Échezeaux" << "Musigny" << true << 0;
        // clang-format on
    }
    void unSeulCru()
    {
        QFETCH(QString, present);
        QFETCH(QString, nouveau);
        QFETCH(bool, renomme);
        QFETCH(int, numero);
        Fixture::BaseOuverte base;
        QCOMPARE(Ecrit(present), 0);
        if (renomme)
            QCOMPARE(Ecrit("Autre cru"), 0);
        const int avant = Fixture::Compte("CRUS");
        QCOMPARE(Ecrit(nouveau, renomme ? QString("Autre cru") : QString()), numero);
        QCOMPARE(Fixture::Compte("CRUS"), avant + (numero == 0 && !renomme ? 1 : 0));
        if (renomme)
            QCOMPARE(Fixture::Valeur("SELECT count(*) FROM CRUS WHERE Nom = 'Autre cru'").toInt(), numero ? 1 : 0);
    }

    void renommeSoiMemeAutresMajuscules()
    {
        // A growth may change the case of its own letters.
        Fixture::BaseOuverte base;
        QCOMPARE(Ecrit("échezeaux"), 0);
        QCOMPARE(Ecrit("Échezeaux", "échezeaux"), 0);
        QCOMPARE(Fixture::Valeur("SELECT Nom FROM CRUS").toString(), QString("Échezeaux"));
    }

    void schemaLisibleSansLeProgramme()
    {
        // A connection that knows nothing of the program's functions reads
        // and writes the file: no collation or function of ours in the schema.
        Fixture::FichierBase f;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "etrangere");
            db.setDatabaseName(f.Chemin());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("INSERT INTO CRUS (Nom) VALUES ('Échezeaux')"));
            QVERIFY(q.exec("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%PLIE%'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            QVERIFY(q.exec("PRAGMA integrity_check"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QString("ok"));
            db.close();
        }
        QSqlDatabase::removeDatabase("etrangere");
    }
};

TONNELIX_TEST(TestNomsUniques)
#include "tst_nomsuniques.moc"
