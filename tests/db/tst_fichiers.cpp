// Files written whole under a name that others read.
#include "commun/testmain.h"
#include "core/db/fichiers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
};

TONNELIX_TEST(TestFichiers)
#include "tst_fichiers.moc"
