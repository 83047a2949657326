// The one binder of the statements run on the engine itself: each kind of
// value stored the same, through the writes of many rows (Instruction), the
// forward walks (ParcourtRequete) and a statement of its own.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/parcours.h"
#include "core/db/sqlinterne.h"

#include <QSqlDatabase>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace {

// The value as the engine holds it: its type and its SQL literal.
QString Tenue(const QString& type, const QString& litteral) { return type + QLatin1Char(' ') + litteral; }

sqlite3* Moteur() { return SqlInterne::Moteur(QSqlDatabase::database(g_pAccesBase->Connexion(), false)); }

} // namespace

class TestLiaison : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    void valeurs_data()
    {
        // clang-format off
        QTest::addColumn<QVariant>("valeur");
        QTest::addColumn<QString>("tenue");
        QTest::newRow("nulle") << QVariant() << Tenue("null", "NULL");
        QTest::newRow("texte nul") << QVariant(QString()) << Tenue("null", "NULL");
        QTest::newRow("texte vide") << QVariant(QString("")) << Tenue("text", "''");
        QTest::newRow("texte accentué") << QVariant(QString("Œ€é")) << Tenue("text", "'Œ€é'");
        QTest::newRow("octets") << QVariant(QByteArray("\0x", 2)) << Tenue("blob", "X'0078'");
        QTest::newRow("octets vides") << QVariant(QByteArray("")) << Tenue("blob", "X''");
        QTest::newRow("octets nuls") << QVariant(QByteArray()) << Tenue("null", "NULL");
        QTest::newRow("booléen") << QVariant(true) << Tenue("integer", "1");
        QTest::newRow("entier") << QVariant(7) << Tenue("integer", "7");
        QTest::newRow("entier négatif") << QVariant(-32768) << Tenue("integer", "-32768");
        QTest::newRow("au-delà d'int") << QVariant(qint64(1) << 40) << Tenue("integer", "1099511627776");
        QTest::newRow("non signé au-delà d'int") << QVariant(uint(4000000000u)) << Tenue("integer", "4000000000");
        QTest::newRow("plus grand entier") << QVariant(std::numeric_limits<qint64>::max()) << Tenue("integer", "9223372036854775807");
        QTest::newRow("plus petit entier") << QVariant(std::numeric_limits<qint64>::min()) << Tenue("integer", "-9223372036854775808");
        QTest::newRow("non signé au-delà du moteur") << QVariant(std::numeric_limits<quint64>::max()) << Tenue("text", "'18446744073709551615'");
        QTest::newRow("non signé dans le moteur") << QVariant(quint64(1) << 62) << Tenue("integer", "4611686018427387904");
        QTest::newRow("réel") << QVariant(2.5) << Tenue("real", "2.5");
        QTest::newRow("réel simple") << QVariant(0.25f) << Tenue("real", "0.25");
        QTest::newRow("réel négatif") << QVariant(-12.75) << Tenue("real", "-12.75");
        QTest::newRow("réel immense") << QVariant(1e300) << Tenue("real", "1.0e+300");
        QTest::newRow("date") << QVariant(QDate(2024, 1, 2)) << Tenue("text", "'2024-01-02'");
        QTest::newRow("date nulle") << QVariant(QDate()) << Tenue("null", "NULL");
        // clang-format on
    }
    void valeurs()
    {
        QFETCH(QVariant, valeur);
        QFETCH(QString, tenue);
        Fixture::BaseOuverte b;
        Fixture::Repondeur r;

        // The binder itself, on a statement of its own (as the checks of a
        // copy run theirs).
        sqlite3_stmt* s = nullptr;
        QCOMPARE(sqlite3_prepare_v2(Moteur(), "SELECT typeof(?1) || ' ' || quote(?1)", -1, &s, nullptr), SQLITE_OK);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> instruction(s, sqlite3_finalize);
        QCOMPARE(SqlInterne::Lie(s, {valeur}), SQLITE_OK);
        QCOMPARE(sqlite3_step(s), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), tenue);

        // A forward walk.
        QStringList vues;
        QCOMPARE(ParcourtRequete("Test::valeurs", "SELECT typeof(?1) || ' ' || quote(?1)", {valeur},
                                 [&](const LigneLue& l) { vues << l.Texte(0); }),
                 1);
        QCOMPARE(vues, QStringList{tenue});

        // A write of many rows, into a column without a type of its own.
        g_pAccesBase->Execute("CREATE TABLE T (v)");
        Instruction("INSERT INTO T (v) VALUES (?)").Execute({valeur});
        QCOMPARE(g_pAccesBase->Valeur("SELECT typeof(v) || ' ' || quote(v) FROM T").toString(), tenue);
        QVERIFY(r.boites.isEmpty());
    }

    // A value beyond the statement's ? is refused with the engine's code,
    // and each reader tells it its own way.
    void valeurDeTrop()
    {
        Fixture::BaseOuverte b;
        sqlite3_stmt* s = nullptr;
        QCOMPARE(sqlite3_prepare_v2(Moteur(), "SELECT ?", -1, &s, nullptr), SQLITE_OK);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> instruction(s, sqlite3_finalize);
        QCOMPARE(SqlInterne::Lie(s, {1, 2}), SQLITE_RANGE);

        Fixture::Repondeur r;
        QCOMPARE(ParcourtRequete("Test::valeurDeTrop", "SELECT ?", {1, 2}, [](const LigneLue&) {}), 0);
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].texte, QString("\nTest::valeurDeTrop"));

        g_pAccesBase->Execute("CREATE TABLE T (v)");
        try {
            Instruction("INSERT INTO T (v) VALUES (?)").Execute({1, 2});
            QFAIL("accepted");
        } catch (const DbError& e) {
            QCOMPARE(e.codeMoteur(), SQLITE_RANGE);
        }
        QCOMPARE(Fixture::Compte("T"), 0);
    }
};

TONNELIX_TEST(TestLiaison)
#include "tst_liaison.moc"
