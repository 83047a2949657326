// The colour codes of the wine types (TYPEVIN.Etat) and the rules by which
// each place reads a code the program never writes.
#include "commun/testmain.h"
#include "core/robe.h"

// Walks every colour code through Robe's readers and writers, and checks how each reader handles
// text that is not a plain code.
class TestRobe : public QObject {
    Q_OBJECT
private slots:
    void codes()
    {
        // Each code is the colour's decimal index and reads back unchanged. For example,
        // Couleur(2) writes "2", and DuCode("2") gives Couleur(2) again.
        for (int c = 0; c < Robe::NbCouleurs; ++c) {
            const QString code = Robe::Code(Robe::Couleur(c));
            QCOMPARE(code, QString::number(c));
            QCOMPARE(Robe::DuCode(code), std::optional(Robe::Couleur(c)));
        }
    }

    void noms()
    {
        // The names the program shows, in code order; the cellar tree's
        // by-year view writes the rosé without its accent.
        const QStringList noms{"Rouge", "Blanc", "Rosé", "Autres"};
        // Differs from noms only at index 2, the rosé.
        const QStringList sansAccent{"Rouge", "Blanc", "Rose", "Autres"};
        for (int c = 0; c < Robe::NbCouleurs; ++c) {
            QCOMPARE(Robe::Nom(Robe::Couleur(c)), noms[c]);
            QCOMPARE(Robe::NomSansAccent(Robe::Couleur(c)), sansAccent[c]);
        }
    }

    void regles_data()
    {
        QTest::addColumn<QString>("etat");
        QTest::addColumn<int>("exact");     // DuCode, -1 = none
        QTest::addColumn<int>("ouAutre");   // DuCodeOuAutre
        QTest::addColumn<int>("nombre");    // Nombre
        QTest::addColumn<int>("parNombre"); // DuNombre
        // Marks "no colour" for DuCode. regles turns an empty optional into the same -1 before
        // comparing.
        const int rien = -1;
        using namespace Robe;
        QTest::newRow("rouge") << "0" << int(Rouge) << int(Rouge) << 0 << int(Rouge);
        QTest::newRow("blanc") << "1" << int(Blanc) << int(Blanc) << 1 << int(Blanc);
        QTest::newRow("rosé") << "2" << int(Rose) << int(Rose) << 2 << int(Rose);
        QTest::newRow("autre") << "3" << int(Autre) << int(Autre) << 3 << int(Autre);
        // Text that is not a number: DuCode gives nothing, DuCodeOuAutre falls back to Autre, and
        // Nombre reads 0, so DuNombre gives Rouge.
        QTest::newRow("vide") << "" << rien << int(Autre) << 0 << int(Rouge);
        QTest::newRow("nul") << QString() << rien << int(Autre) << 0 << int(Rouge);
        QTest::newRow("blancs seuls") << "  " << rien << int(Autre) << 0 << int(Rouge);
        QTest::newRow("texte") << "rouge" << rien << int(Autre) << 0 << int(Rouge);
        QTest::newRow("chiffre et lettre") << "1x" << rien << int(Autre) << 0 << int(Rouge);
        // Nombre tolerates surrounding blanks and a leading zero, while DuCode takes only the
        // exact digit. So " 1 " reads as Blanc by number but as no colour by code.
        QTest::newRow("blancs autour") << " 1 " << rien << int(Autre) << 1 << int(Blanc);
        QTest::newRow("zéro devant") << "02" << rien << int(Autre) << 2 << int(Rose);
        // A well-formed number past the last code, or below zero as in the "négatif" row, reads as
        // Autre by number.
        QTest::newRow("code 4") << "4" << rien << int(Autre) << 4 << int(Autre);
        QTest::newRow("code 9") << "9" << rien << int(Autre) << 9 << int(Autre);
        QTest::newRow("négatif") << "-1" << rien << int(Autre) << -1 << int(Autre);
    }
    void regles()
    {
        QFETCH(QString, etat);
        QFETCH(int, exact);
        QFETCH(int, ouAutre);
        QFETCH(int, nombre);
        QFETCH(int, parNombre);
        const std::optional<Robe::Couleur> c = Robe::DuCode(etat);
        // Maps an empty optional to -1, so it matches rien.
        QCOMPARE(c ? int(*c) : -1, exact);
        QCOMPARE(int(Robe::DuCodeOuAutre(etat)), ouAutre);
        QCOMPARE(Robe::Nombre(etat), nombre);
        QCOMPARE(int(Robe::DuNombre(etat)), parNombre);
    }
};

TONNELIX_TEST(TestRobe)
#include "tst_robe.moc"
