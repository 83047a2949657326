// The trace log: switch, file numbering, line format.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/horloge.h"
#include "core/services/programme.h"
#include "core/services/trace.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads the file as UTF-8 and drops empty lines; a file that cannot be opened gives an empty list,
// so a missing log counts as zero lines.
QStringList lignes(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
} // namespace

class TestTrace : public QObject {
    Q_OBJECT
private slots:
    // The trace switch and the depth are globals, so they are reset after every test to keep one
    // test's settings out of the next.
    void cleanup()
    {
        g_Trace = false;
        g_ProfondeurTrace = 0;
    }

    // With the trace off, InitTrace neither picks a new numbered name nor creates a file, and
    // EcritTrace writes nothing.
    void eteintRienNEstCree()
    {
        QTemporaryDir d;
        g_Trace = false;
        g_CheminTrace = d.path() + "/avant.Log";
        InitTrace(d.path() + "/TonnelixTrace");
        EcritTrace("Base ouverte ");
        QVERIFY(QDir(d.path()).entryList(QDir::Files).isEmpty());
        QCOMPARE(g_CheminTrace, d.path() + "/avant.Log");
    }

    // With 001 and 002 already present, InitTrace takes the next free number, 003, and writes a
    // four-line header: the version after a no-break space, the machine name, the program path and
    // a rule of 46 dashes.
    void numerotationEtEntete()
    {
        QTemporaryDir d;
        const QString prefixe = d.path() + "/TonnelixTrace";
        for (const char* n : {"001", "002"}) {
            QFile f(prefixe + n + ".Log");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        g_Trace = true;
        Programme::FixeChemin("/opt/tonnelix/Tonnelix");
        InitTrace(prefixe);
        // The path only needs to be set while InitTrace runs; the header already holds it.
        Programme::FixeChemin(QString());
        QCOMPARE(g_CheminTrace, prefixe + "003.Log");
        const QStringList l = lignes(g_CheminTrace);
        QCOMPARE(l.size(), 4);
        QVERIFY(l[0].endsWith(QString(QChar(0xA0)) + "V2.08"));
        QVERIFY(l[1].endsWith("Tonnelix PC"));
        QVERIFY(l[2].endsWith("/opt/tonnelix/Tonnelix"));
        QVERIFY(l[3].endsWith(QString(46, '-')));
    }

    // A line is the date, the hour padded with a space (" 9"), the user right-aligned in 16
    // columns and the depth in 3 columns, then " | ", two spaces per depth level and a no-break
    // space before the text.
    void formatDUneLigne()
    {
        const Fixture::HorlogeFixee horloge(QDateTime(QDate(2007, 3, 7), QTime(9, 5, 3)));
        g_ProfondeurTrace = 1;
        const QString user = Programme::NomUtilisateur();
        const QString attendu = "07/03/07 -  9:05:03" + QString(16 - user.size(), ' ') + user + "  1 | " + "  "
            + QChar(0xA0) + "Base ouverte ";
        QCOMPARE(LigneTrace("Base ouverte "), attendu);
        g_ProfondeurTrace = 0;
        QVERIFY(LigneTrace("x").endsWith(" 0 | " + QString(QChar(0xA0)) + "x"));
    }

    // A "%" inside an argument is copied as text rather than read as a format, and a 300-character
    // text is cut to 255.
    void pourcentEtLongueur()
    {
        QTemporaryDir d;
        g_Trace = true;
        g_CheminTrace = d.path() + "/t.Log";
        EcritTrace("%s", "100% bu");
        EcritTrace("%s", qUtf8Printable(QString(300, 'a')));
        const QStringList l = lignes(g_CheminTrace);
        QCOMPARE(l.size(), 2);
        QVERIFY(l[0].endsWith(QChar(0xA0) + QString("100% bu")));
        QVERIFY(l[1].endsWith(QChar(0xA0) + QString(255, 'a')));
    }

    // An unreachable folder makes EcritTrace drop the line without creating anything.
    void fichierIllisibleLigneOubliee()
    {
        g_Trace = true;
        g_CheminTrace = "/nulle/part/t.Log";
        EcritTrace("perdue"); // must not fail
        QVERIFY(!QFileInfo::exists(g_CheminTrace));
    }

    // The log is appended to a regular file only: a pipe (which would hold
    // the program at every line, its 998th name included when all the
    // others are taken) or the cellar open here gets nothing, at once, and
    // the cellar goes on.
    void cibleQuiNEstPasUnJournal_data()
    {
        QTest::addColumn<QString>("nom"); // in the cellar's folder, or a path
        QTest::newRow("tube nommé") << "tube.Log";
        QTest::newRow("998e nom, un tube") << "TonnelixTrace";
        QTest::newRow("la cave") << "Tonnelix.mdb";
        QTest::newRow("lien vers la cave") << "lien.Log";
        QTest::newRow("journal de la cave") << "Tonnelix.mdb-wal";
    }
    void cibleQuiNEstPasUnJournal()
    {
        QFETCH(QString, nom);
        Fixture::BaseOuverte base;
        const QString d = base.Dossier();
        // Every row gets a named pipe and a link to the cellar file in the cellar's folder.
        QCOMPARE(::mkfifo(QFile::encodeName(d + "/tube.Log").constData(), 0600), 0);
        QVERIFY(QFile::link(base.Chemin(), d + "/lien.Log"));
        const QString chemin = nom.startsWith('/') ? nom : d + "/" + nom;
        struct stat avant {};
        if (nom == "TonnelixTrace") {
            for (int n = 1; n < 998; ++n) {
                QFile f(chemin + QString::asprintf("%03d.Log", n));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            QCOMPARE(::mkfifo(QFile::encodeName(chemin + "998.Log").constData(), 0600), 0);
        } else {
            // For single targets the inode and size are recorded here and compared afterwards,
            // showing the file was neither replaced nor written to.
            QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &avant), 0);
        }
        g_Trace = true;
        g_CheminTrace = chemin;
        QElapsedTimer chrono;
        chrono.start();
        if (nom == "TonnelixTrace")
            InitTrace(chemin);
        EcritTrace("Base ouverte ");
        // Staying under a second shows the write did not block waiting for a reader on the pipe.
        QVERIFY2(chrono.elapsed() < 1000, qPrintable(QString::number(chrono.elapsed())));
        g_Trace = false;
        if (nom != "TonnelixTrace") {
            struct stat apres {};
            QCOMPARE(::stat(QFile::encodeName(chemin).constData(), &apres), 0);
            QCOMPARE(apres.st_ino, avant.st_ino);
            QCOMPARE(apres.st_size, avant.st_size);
        }
        // An empty text from CaveVivante means the cellar still works after the attempt.
        QCOMPARE(Fixture::CaveVivante(), QString());
    }
};

TONNELIX_TEST(TestTrace)
#include "tst_trace.moc"
