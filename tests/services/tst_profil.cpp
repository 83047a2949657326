// Saves of the settings as the file stands: a save that writes is told as
// written, whatever the file held before (a damaged file is written anew),
// and one that fails as failed, leaving the file as it was.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/profil.h"

#include <QSettings>

class TestProfil : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // How a file reads, before anything else has read it.
    void lecture_data()
    {
        QTest::addColumn<QString>("fichier"); // "aucun", "valide", "abîmé", "dossier"
        QTest::addColumn<int>("lecture");     // Profil::Lecture
        // clang-format off
        QTest::newRow("aucun fichier")         << "aucun"   << int(Profil::Lecture::Entiere);
        QTest::newRow("fichier valide")        << "valide"  << int(Profil::Lecture::Entiere);
        QTest::newRow("fichier abîmé")         << "abîmé"   << int(Profil::Lecture::Partielle);
        QTest::newRow("un dossier à sa place") << "dossier" << int(Profil::Lecture::Impossible);
        // clang-format on
    }
    void lecture()
    {
        QFETCH(QString, fichier);
        QFETCH(int, lecture);
        const std::unique_ptr<Fixture::ReglagesIllisibles> illisibles = prepare(fichier);
        QCOMPARE(int(Profil::LitFichier()), lecture);
        QCOMPARE(Profil::TexteLecture(Profil::Lecture(lecture)).isEmpty(), lecture == int(Profil::Lecture::Entiere));
    }

    // A save on the file as it stands, nothing having read it before.
    void ecritSelonLeFichier_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<bool>("plein"); // the disk is full
        QTest::addColumn<bool>("ecrit");
        // clang-format off
        QTest::newRow("aucun fichier")         << "aucun"   << false << true;
        QTest::newRow("fichier valide")        << "valide"  << false << true;
        QTest::newRow("valide, disque plein")  << "valide"  << true  << false;
        QTest::newRow("fichier abîmé")         << "abîmé"   << false << true;
        QTest::newRow("abîmé, disque plein")   << "abîmé"   << true  << false;
        QTest::newRow("un dossier à sa place") << "dossier" << false << false;
        // clang-format on
    }
    void ecritSelonLeFichier()
    {
        QFETCH(QString, fichier);
        QFETCH(bool, plein);
        QFETCH(bool, ecrit);
        const std::unique_ptr<Fixture::ReglagesIllisibles> illisibles = prepare(fichier);
        const QByteArray contenu = Fixture::FichierReglages();
        bool resultat = false;
        {
            std::unique_ptr<Fixture::DisquePlein> disque;
            if (plein)
                disque = std::make_unique<Fixture::DisquePlein>();
            resultat = Profil::Ecrit(Profil::Config, {{"Dollar", "0.9"}, {"NDecimal", 3}});
        }
        QCOMPARE(resultat, ecrit);
        if (ecrit) {
            // On disk, and read back by this program as by the next one.
            const QByteArray disque = Fixture::FichierReglages();
            QVERIFY2(disque.contains("Dollar=0.9") && disque.contains("NDecimal=3"), disque.constData());
            QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("0.9"));
            QCOMPARE(Profil::LitEntier(Profil::Config, "NDecimal"), 3);
        } else {
            QCOMPARE(Fixture::FichierReglages(), contenu);
            QVERIFY(!Profil::Existe(Profil::Config, "Dollar"));
            QVERIFY(!Profil::Existe(Profil::Config, "NDecimal"));
        }
        if (fichier == "valide")
            QCOMPARE(Profil::LitTexte(Profil::Config, "Yen"), QString("120"));
    }

private:
    // The settings file as a row wants it; a folder in its place lives as
    // long as what this gives.
    static std::unique_ptr<Fixture::ReglagesIllisibles> prepare(const QString& fichier)
    {
        if (fichier == "valide")
            Profil::EcritTexte(Profil::Config, "Yen", "120");
        if (fichier == "abîmé")
            Fixture::AbimeReglages();
        if (fichier == "dossier")
            return std::make_unique<Fixture::ReglagesIllisibles>();
        return nullptr;
    }
};

TONNELIX_TEST(TestProfil)
#include "tst_profil.moc"
