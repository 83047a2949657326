// The trace log: switch, file numbering, line format.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/db/horloge.h"
#include "core/db/programme.h"
#include "core/db/trace.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Reads the whole file as UTF-8 and gives its non-empty lines; a file that cannot be opened gives
// an empty list, so a missing trace counts as zero lines.
QStringList lignes(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}
}

class TestTrace : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test: it resets the globals the trace functions read and frees the clock
    // with a null QDateTime, so that no state passes from one test to the next.
    void cleanup()
    {
        g_Trace = false;
        g_ProfondeurTrace = 0;
        Horloge::Fixe(QDateTime());
    }

    // With tracing off, InitTrace creates no file and leaves g_CheminTrace as it was, and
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

    void numerotationEtEntete()
    {
        QTemporaryDir d;
        const QString prefixe = d.path() + "/TonnelixTrace";
        // Files 001 and 002 already exist, so InitTrace must take the next free number, 003.
        for (const char* n : {"001", "002"}) {
            QFile f(prefixe + n + ".Log");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        g_Trace = true;
        // The program path is set only while InitTrace writes it into the header, then cleared.
        Programme::FixeChemin("/opt/tonnelix/Tonnelix");
        InitTrace(prefixe);
        Programme::FixeChemin(QString());
        QCOMPARE(g_CheminTrace, prefixe + "003.Log");
        const QStringList l = lignes(g_CheminTrace);
        QCOMPARE(l.size(), 4);
        QVERIFY(l[0].endsWith(QString(QChar(0xA0)) + "V2.08"));
        QVERIFY(l[1].endsWith("Tonnelix PC"));
        QVERIFY(l[2].endsWith("/opt/tonnelix/Tonnelix"));
        QVERIFY(l[3].endsWith(QString(46, '-')));
    }

    void formatDUneLigne()
    {
        // A line is the date, " - ", the hour padded to two characters, the user name
        // right-aligned in 16 columns, the depth in 3 columns, " | ", two spaces of indent at
        // depth 1, a no-break space and the text.
        Horloge::Fixe(QDateTime(QDate(2007, 3, 7), QTime(9, 5, 3)));
        g_ProfondeurTrace = 1;
        const QString user = Programme::NomUtilisateur();
        const QString attendu = "07/03/07 -  9:05:03" + QString(16 - user.size(), ' ') + user + "  1 | " + "  "
                                + QChar(0xA0) + "Base ouverte ";
        QCOMPARE(LigneTrace("Base ouverte "), attendu);
        g_ProfondeurTrace = 0;
        QVERIFY(LigneTrace("x").endsWith(" 0 | " + QString(QChar(0xA0)) + "x"));
    }

    // A '%' in the argument comes out unchanged because it passes through "%s", and a text of 300
    // characters is cut to 255 in the line.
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

    // Tracing is on but the file's folder does not exist: EcritTrace loses the line without
    // failing and creates no file.
    void fichierIllisibleLigneOubliee()
    {
        g_Trace = true;
        g_CheminTrace = "/nulle/part/t.Log";
        EcritTrace("perdue"); // must not fail
        QVERIFY(!QFileInfo::exists(g_CheminTrace));
    }
};

TONNELIX_TEST(TestTrace)
#include "tst_trace.moc"
