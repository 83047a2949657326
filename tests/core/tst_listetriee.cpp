// Sorted combo boxes and lists keep French order, after their fixed head.
#include "commun/testmain.h"
#include "core/listetriee.h"

#include <QComboBox>
#include <QListWidget>

class TestListeTriee : public QObject {
    Q_OBJECT
private slots:
    void comboApresTete()
    {
        QComboBox c;
        c.addItem(QString()); // the empty first item stays first
        // Each name's character count goes in as the item data, so "Médoc" carries 5.
        for (const char* n : {"Saint-Julien", "Médoc", "Saint-Émilion", "Moulis-en-Médoc", "Éclair", "escargot"})
            ListeTriee::Insere(&c, QString::fromUtf8(n), QString::fromUtf8(n).size(), 1);
        QStringList textes;
        for (int i = 0; i < c.count(); ++i)
            textes << c.itemText(i);
        // Accents and case are ignored: "Éclair" sorts before "escargot", and "Saint-Émilion"
        // before "Saint-Julien".
        QCOMPARE(textes,
                 QStringList({"", "Éclair", "escargot", "Médoc", "Moulis-en-Médoc", "Saint-Émilion", "Saint-Julien"}));
        // After sorting, index 3 holds "Médoc", whose stored length is 5.
        QCOMPARE(c.itemData(3).toInt(), 5);
    }

    void liste()
    {
        QListWidget l;
        for (const char* n : {"Lynch-Bages", "Léoville Las Cases", "agneau"})
            ListeTriee::Insere(&l, QString::fromUtf8(n), 7);
        // Lower-case "agneau" still sorts first, and "Léoville" comes before "Lynch" because é
        // compares as e, which is before y.
        QCOMPARE(l.item(0)->text(), QString("agneau"));
        QCOMPARE(l.item(1)->text(), QString("Léoville Las Cases"));
        QCOMPARE(l.item(2)->text(), QString("Lynch-Bages"));
        // The value passed to Insere is stored under Qt::UserRole.
        QCOMPARE(l.item(2)->data(Qt::UserRole).toInt(), 7);
    }
};

TONNELIX_TEST(TestListeTriee)
#include "tst_listetriee.moc"
