// The help window as the user sees it: where it opens, its contents whole,
// and its table of keys against the keys the main frame answers.
#include "commun/appli.h"
#include "commun/testmain.h"
#include "core/app/fenetreaide.h"

#include <QAction>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>

namespace {

// The rows of the guide's table of keys: key text → effect.
QMap<QString, QString> tableDesTouches(const QTextDocument* doc)
{
    QMap<QString, QString> r;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextTable* t = c.currentTable();
        if (!t)
            continue;
        for (int l = 1; l < t->rows(); ++l)
            r.insert(t->cellAt(l, 0).firstCursorPosition().block().text(),
                     t->cellAt(l, 1).firstCursorPosition().block().text());
        break;
    }
    return r;
}

// A key as the guide writes it.
QString texteTouche(const QKeySequence& k)
{
    return k.toString(QKeySequence::PortableText)
        .replace(QStringLiteral("Shift+"), QStringLiteral("Maj+"))
        .replace(QStringLiteral("Esc"), QStringLiteral("Échap"));
}

} // namespace

class TestFenetreAide : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // It opens over the middle of the main frame, wherever that stands,
    // and whole on the screen (moved in from the edge the frame passes);
    // each opening places it again.
    void ouvertureSurLeCadre_data()
    {
        // The frame's top-left corner in parts of the screen's available area.
        QTest::addColumn<QPointF>("coin");
        QTest::newRow("en haut à gauche") << QPointF(0, 0);
        QTest::newRow("un peu plus loin") << QPointF(0.05, 0.1);
        QTest::newRow("passant à droite et en bas") << QPointF(0.6, 0.6);
    }
    void ouvertureSurLeCadre()
    {
        QFETCH(QPointF, coin);
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        const QRect dispo = f->screen()->availableGeometry();
        // Made once at its own size, which fits a 1024x768 screen; then
        // smaller, so that it has room to be placed on the test screen.
        CFenetreAide* aide = f->MontreAide();
        QVERIFY(aide->width() <= 1000 && aide->height() <= 700);
        aide->close();
        QApplication::processEvents();
        aide->resize(dispo.size() / 3);
        QApplication::processEvents();

        f->showNormal();
        f->resize(dispo.size() * 2 / 3);
        f->move(dispo.topLeft() + QPoint(int(coin.x() * dispo.width()), int(coin.y() * dispo.height())));
        QApplication::processEvents();
        for (int fois = 0; fois < 2; ++fois) {
            QCOMPARE(f->MontreAide(), aide);
            QVERIFY(aide->isVisible());
            const QRect r = aide->frameGeometry();
            const auto texte = [](const QRect& q) {
                return QStringLiteral("%1,%2 %3x%4").arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height());
            };
            QVERIFY2(dispo.contains(r), qPrintable(texte(r)));
            QRect centre(QPoint(), r.size());
            centre.moveCenter(f->frameGeometry().center());
            const bool dedans = dispo.contains(centre);
            if (fois == 0 && coin.x() == 0)
                QVERIFY(dedans);
            // Centred over the frame, or against the screen's edge that the
            // centred window would pass.
            const int x = centre.left() < dispo.left() ? dispo.left()
                : centre.right() > dispo.right()       ? dispo.right() + 1 - r.width()
                                                       : centre.left();
            const int y = centre.top() < dispo.top() ? dispo.top()
                : centre.bottom() > dispo.bottom()   ? dispo.bottom() + 1 - r.height()
                                                     : centre.top();
            QVERIFY2((r.topLeft() - QPoint(x, y)).manhattanLength() <= 1,
                     qPrintable(texte(r) + " au lieu de " + texte(QRect(QPoint(x, y), r.size()))));
            // Closed, the frame moved, opened again: placed again.
            aide->close();
            f->move(f->pos() + QPoint(dispo.width() / 20, dispo.height() / 20));
            QApplication::processEvents();
        }
    }

    // Every line of the contents shows whole, with no horizontal scroll bar;
    // a narrower list wraps its lines.
    void sommaireEntier()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CFenetreAide* aide = appli.Frame()->MontreAide();
        QListWidget* s = aide->Sommaire();
        QApplication::processEvents();
        const QString longue = QStringLiteral("Les vins, crus, appellations, plats et domaines");
        QVERIFY(!s->findItems(longue, Qt::MatchExactly).isEmpty());
        for (int i = 0; i < s->count(); ++i) {
            QListWidgetItem* it = s->item(i);
            const QRect r = s->visualItemRect(it);
            QVERIFY2(s->fontMetrics().horizontalAdvance(it->text()) <= r.width(), qPrintable(it->text()));
            QVERIFY2(r.right() < s->viewport()->width(), qPrintable(it->text()));
        }
        QVERIFY(!s->horizontalScrollBar()->isVisible());
        Fixture::Capture(aide, "aide-sommaire");

        // Made narrower by hand: the long line wraps, nothing hides.
        auto* partage = aide->findChild<QSplitter*>();
        QVERIFY(partage);
        const int hauteurLigne = s->visualItemRect(s->item(0)).height();
        partage->setSizes({s->fontMetrics().horizontalAdvance(longue) / 2, 600});
        QApplication::processEvents();
        QVERIFY(!s->horizontalScrollBar()->isVisible());
        QListWidgetItem* it = s->findItems(longue, Qt::MatchExactly).constFirst();
        QVERIFY(s->visualItemRect(it).right() < s->viewport()->width());
        QVERIFY(s->visualItemRect(it).height() > hauteurLigne);
        Fixture::Capture(aide, "aide-sommaire-etroit");
    }

    // The table of keys lists every key the main frame answers, Ctrl+P
    // (print the wine list) among them.
    void tableDesTouchesComplete()
    {
        Fixture::Appli appli;
        QVERIFY(appli.Demarre());
        CMainFrame* f = appli.Frame();
        CFenetreAide* aide = f->MontreAide();
        const QMap<QString, QString> table = tableDesTouches(aide->Texte()->document());
        QStringList touches;
        for (const QAction* a : f->findChildren<QAction*>())
            for (const QKeySequence& k : a->shortcuts())
                touches << texteTouche(k);
        for (const QShortcut* r : f->findChildren<QShortcut*>())
            touches << texteTouche(r->key());
        touches.removeDuplicates();
        QVERIFY(touches.contains("Ctrl+P"));
        for (const QString& t : std::as_const(touches))
            QVERIFY2(table.contains(t), qPrintable(t + " manque ; la table : " + table.keys().join(", ")));
        QVERIFY(table.value("Ctrl+P").startsWith("Imprimer la liste des vins"));
        QVERIFY(f->Action(CMainFrame::ID_FILE_PRINT)->shortcuts().contains(QKeySequence("Ctrl+P")));
    }
};

TONNELIX_TEST(TestFenetreAide)
#include "tst_fenetreaide.moc"
