// The fuzzers' corpus replayed under the sanitizers of the test build:
// every text through the compiler and the evaluator, then through the
// calculator's text rules, every byte code through the evaluator, with the
// fuzzers' own checks.
#include "calculator/formule.h"
#include "calculator/fuzz/reglestexte.h"
#include "commun/testmain.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace {
// Reads the fuzzers' corpus from the source tree named by TONNELIX_SOURCE_DIR and replays it
// through the formula code, so the sanitizers of the test build see every input. Each text file
// goes through CompileFormule, which must either fail with a message and a position, or give byte
// code that EvalueAvecX runs without error. The same texts then go through RegleDuTexteEnDefaut.
// Each code file is split into constants and byte code for EvalueFormule. Minimum counts of files,
// compiled texts and texts with '%' make a moved or emptied corpus fail instead of passing with
// nothing run.
QDir dossier(const char* nom)
{
    return QDir(qEnvironmentVariable("TONNELIX_SOURCE_DIR") + QStringLiteral("/calculator/fuzz/corpus/")
                + QLatin1String(nom));
}
// An unreadable file reads as empty; codes() skips empty files.
QByteArray contenu(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}
} // namespace

class TestCorpus : public QObject {
    Q_OBJECT
private slots:
    void textes()
    {
        const QDir d = dossier("texte");
        const QStringList fichiers = d.entryList(QDir::Files);
        // Without this, a wrong directory gives an empty loop that passes.
        QVERIFY2(fichiers.size() > 100, qPrintable(d.path()));
        int compilees = 0;
        for (const QString& nom : fichiers) {
            const QByteArray t = contenu(d.filePath(nom));
            // Sentinels that the compiler must overwrite: position becomes -1 on success, or a
            // place from -1 to fin on failure.
            int longueur = -1;
            int position = -2;
            Formule f = CompileFormule(std::string_view(t.constData(), size_t(t.size())), "x", longueur, position);
            // The compiler reads only up to the first NUL, so an error position can be at most
            // there.
            const qsizetype fin = t.contains('\0') ? t.indexOf('\0') : t.size();
            if (f.code.empty()) {
                QVERIFY2(!ErreurFormule().empty(), qPrintable(nom));
                QCOMPARE(longueur, 0);
                QVERIFY2(position >= -1 && position <= fin, qPrintable(nom));
            } else {
                ++compilees;
                QCOMPARE(position, -1);
                QCOMPARE(longueur + 1, int(f.code.size()));
                EvalueAvecX(f, 1.5);
                QVERIFY2(ErreurFormule().empty(), qPrintable(nom));
            }
            LibereFormule(f);
        }
        QVERIFY(compilees > 10);
    }

    // The text rules, with the fuzzer's checks.
    void reglesDuTexte()
    {
        const QDir d = dossier("texte");
        const QStringList fichiers = d.entryList(QDir::Files);
        int pourcents = 0;
        for (const QString& nom : fichiers) {
            const QString t = QString::fromUtf8(contenu(d.filePath(nom)));
            if (t.contains(QLatin1Char('%')))
                ++pourcents;
            // Null means every rule held; otherwise it names the broken rule.
            const char* defaut = RegleDuTexteEnDefaut(t);
            QVERIFY2(!defaut, qPrintable(nom + QStringLiteral(": ") + QLatin1String(defaut)));
        }
        QVERIFY(pourcents > 10);
    }

    void codes()
    {
        const QDir d = dossier("code");
        const QStringList fichiers = d.entryList(QDir::Files);
        QVERIFY2(fichiers.size() > 50, qPrintable(d.path()));
        for (const QString& nom : fichiers) {
            const QByteArray b = contenu(d.filePath(nom));
            if (b.isEmpty())
                continue;
            // Layout: the first byte counts the 8-byte doubles that follow, and the rest is code.
            // For 20 bytes starting with 2, pos goes 1, 9, 17, leaving 3 code bytes; a short file
            // gives fewer constants.
            const size_t nb = static_cast<unsigned char>(b[0]);
            size_t pos = 1;
            std::vector<double> constantes;
            while (constantes.size() < nb && pos + sizeof(double) <= size_t(b.size())) {
                double v;
                std::memcpy(&v, b.constData() + pos, sizeof v);
                constantes.push_back(v);
                pos += sizeof v;
            }
            std::vector<unsigned char> code(b.begin() + qsizetype(pos), b.end());
            // Only the sanitizers judge this call, since its result is not checked.
            EvalueFormule(code.empty() ? nullptr : code.data(), code.size(),
                          constantes.empty() ? nullptr : constantes.data(), constantes.size());
        }
    }
};

TONNELIX_TEST(TestCorpus)
#include "tst_corpus.moc"
