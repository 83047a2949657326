// Files written whole under a name that others read.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/fichiers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFichiers : public QObject {
    Q_OBJECT
private slots:
    // What a kill left of an earlier write of the same name goes at the next
    // write, whatever the name holds (wildcard characters included); the
    // hidden files of other names stay, those whose names differ only in
    // case or match the name read as a pattern too.
    void restesDuMemeNom_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("autres"); // names of other files
        QTest::newRow("simple") << "cave.txt" << QStringList{"Cave.txt", "cave.txt2"};
        QTest::newRow("crochets") << "cave[1].txt" << QStringList{"cave1.txt"};
        QTest::newRow("étoile") << "cave*.txt" << QStringList{"cave 2026.txt"};
        QTest::newRow("point d'interrogation") << "cave?.txt" << QStringList{"caveX.txt"};
    }
    void restesDuMemeNom()
    {
        QFETCH(QString, nom);
        QFETCH(QStringList, autres);
        QTemporaryDir d;
        const QString chemin = d.filePath(nom);
        const QString reste = d.filePath("." + nom + ".Tonnelix-AbC123");
        ecrit(reste, "reste d'une écriture tuée");
        QStringList autresRestes;
        for (const QString& a : autres) {
            autresRestes << d.filePath("." + a + ".Tonnelix-XyZ789");
            ecrit(autresRestes.last(), "écriture d'un autre fichier");
        }
        QCOMPARE(Fichiers::EcritEntier(chemin, "nouveau"), Fichiers::Ecriture::Faite);
        QCOMPARE(contenu(chemin), QByteArray("nouveau"));
        QVERIFY2(!QFile::exists(reste), qPrintable(reste));
        for (const QString& r : autresRestes)
            QVERIFY2(QFile::exists(r), qPrintable(r));
    }

    // A new file gets the access rights any new file of the user gets (his
    // umask says who may read it); a file that was there keeps its own.
    void droitsDuFichier_data()
    {
        QTest::addColumn<int>("masque");
        QTest::addColumn<bool>("existait");
        QTest::addColumn<int>("attendus");
        QTest::newRow("nouveau, masque 077") << 077 << false << 0600;
        QTest::newRow("nouveau, masque 022") << 022 << false << 0644;
        QTest::newRow("nouveau, masque 002") << 002 << false << 0664;
        QTest::newRow("existant en 0640, masque 022") << 022 << true << 0640;
    }
    void droitsDuFichier()
    {
        QFETCH(int, masque);
        QFETCH(bool, existait);
        QFETCH(int, attendus);
        QTemporaryDir d;
        const QString chemin = d.filePath("export.txt");
        if (existait) {
            ecrit(chemin, "ancien");
            QVERIFY(::chmod(QFile::encodeName(chemin).constData(), 0640) == 0);
        }
        const mode_t avant = ::umask(mode_t(masque));
        const Fichiers::Ecriture e = Fichiers::EcritEntier(chemin, "nouveau");
        ::umask(avant);
        QCOMPARE(e, Fichiers::Ecriture::Faite);
        QCOMPARE(contenu(chemin), QByteArray("nouveau"));
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(chemin).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), attendus);
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.txt"});
    }

    // Nothing is written where a whole file cannot stand: the cellar open
    // here (by its name, a link, a second name, its journal or its shared
    // memory), a pipe, a folder, a device. Each is refused at once, and the
    // cellar goes on taking purchases that another program reads. A link
    // that leads nowhere is a name like any new one.
    void ciblesRefusees_data()
    {
        QTest::addColumn<QString>("nom"); // in the cellar's folder, or a path
        QTest::addColumn<int>("attendu");
        const int base = int(Fichiers::Ecriture::BaseOuverte);
        const int pasOrdinaire = int(Fichiers::Ecriture::PasOrdinaire);
        QTest::newRow("la cave") << "Tonnelix.mdb" << base;
        QTest::newRow("lien vers la cave") << "lien.txt" << base;
        QTest::newRow("second nom de la cave") << "second.txt" << base;
        QTest::newRow("journal de la cave") << "Tonnelix.mdb-wal" << base;
        QTest::newRow("mémoire partagée de la cave") << "Tonnelix.mdb-shm" << base;
        QTest::newRow("tube nommé") << "tube" << pasOrdinaire;
        QTest::newRow("lien vers un tube") << "lientube" << pasOrdinaire;
        QTest::newRow("dossier") << "dossier" << pasOrdinaire;
        QTest::newRow("/dev/zero") << "/dev/zero" << pasOrdinaire;
        QTest::newRow("lien cassé") << "casse.txt" << int(Fichiers::Ecriture::Faite);
        QTest::newRow("nouveau fichier") << "nouveau.txt" << int(Fichiers::Ecriture::Faite);
    }
    void ciblesRefusees()
    {
        QFETCH(QString, nom);
        QFETCH(int, attendu);
        Fixture::BaseOuverte base;
        Fixture::Achat avant;
        avant.nom = "Avant";
        Fixture::AjouteAchat(avant);
        const QString cave = base.Chemin();
        QCOMPARE(QFileInfo(cave).fileName(), QString("Tonnelix.mdb"));
        const QString d = base.Dossier();
        QVERIFY(QFile::link(cave, d + "/lien.txt"));
        QCOMPARE(::link(QFile::encodeName(cave).constData(), QFile::encodeName(d + "/second.txt").constData()), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/tube").constData(), 0600), 0);
        QVERIFY(QFile::link(d + "/tube", d + "/lientube"));
        QVERIFY(QDir(d).mkdir("dossier"));
        QVERIFY(QFile::link(d + "/nulle-part/x.txt", d + "/casse.txt"));
        const QString chemin = nom.startsWith('/') ? nom : d + "/" + nom;
        if (nom.startsWith("Tonnelix.mdb-"))
            QVERIFY2(QFileInfo::exists(chemin), "the engine keeps its journal beside the cellar");
        struct stat st {};
        const bool existait = ::stat(QFile::encodeName(chemin).constData(), &st) == 0;

        QElapsedTimer chrono;
        chrono.start();
        QCOMPARE(int(Fichiers::Cible(chemin)), attendu);
        QCOMPARE(int(Fichiers::EcritEntier(chemin, "export")), attendu);
        QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
        if (attendu == int(Fichiers::Ecriture::Faite)) {
            QCOMPARE(contenu(chemin), QByteArray("export"));
        } else {
            // The name still leads to what it led to.
            struct stat apres {};
            QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &apres), 0);
            QVERIFY(existait);
            QCOMPARE(apres.st_ino, st.st_ino);
            QCOMPARE(apres.st_mode, st.st_mode);
        }
        QCOMPARE(Fixture::CaveVivante({"Avant"}), QString());
        QCOMPARE(QDir(d).entryList({".*Tonnelix-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The reader of outside files (pictures, exchange files, companions'
    // tables) refuses the cellar open here and the files the engine keeps
    // beside it without opening them: a descriptor of them closed here
    // would let go of the engine's locks, and another program could then
    // write under the open cellar.
    void lectureDesFichiersDeLaCave_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("la cave") << "Tonnelix.mdb";
        QTest::newRow("lien vers la cave") << "lien.bmp";
        QTest::newRow("second nom de la cave") << "second.txt";
        QTest::newRow("journal de la cave") << "Tonnelix.mdb-wal";
        QTest::newRow("mémoire partagée de la cave") << "Tonnelix.mdb-shm";
        QTest::newRow("lien vers la mémoire partagée") << "shm.bmp";
    }
    void lectureDesFichiersDeLaCave()
    {
        QFETCH(QString, nom);
        Fixture::BaseOuverte base;
        Fixture::Achat avant;
        avant.nom = "Avant";
        Fixture::AjouteAchat(avant);
        const QString cave = base.Chemin();
        const QString shm = cave + "-shm";
        const QString d = base.Dossier();
        QVERIFY(QFile::link(cave, d + "/lien.bmp"));
        QVERIFY(QFile::link(shm, d + "/shm.bmp"));
        QCOMPARE(::link(QFile::encodeName(cave).constData(), QFile::encodeName(d + "/second.txt").constData()), 0);
        const QString chemin = d + "/" + nom;
        QVERIFY2(QFileInfo::exists(chemin), qPrintable(chemin));
        const int verrousCave = Fixture::Verrous(cave);
        const int verrousShm = Fixture::Verrous(shm);
        QVERIFY(verrousShm > 0);

        QElapsedTimer chrono;
        chrono.start();
        {
            QFile f;
            qint64 taille = 0;
            QCOMPARE(int(Fichiers::OuvreEnLecture(f, chemin, qint64(1) << 30, &taille)),
                     int(Fichiers::Refus::Illisible));
            QVERIFY(!f.isOpen());
        }
        QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
        QCOMPARE(Fixture::Verrous(cave), verrousCave);
        QCOMPARE(Fixture::Verrous(shm), verrousShm);
        QCOMPARE(Fixture::CaveVivante({"Avant"}), QString());
    }
};

TONNELIX_TEST(TestFichiers)
#include "tst_fichiers.moc"
