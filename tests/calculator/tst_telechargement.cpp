// The rate downloads against pages served by a server of the test itself on
// 127.0.0.1: what is asked for, what is written, which box is shown.
#include "calculator/monnaies.h"
#include "calculator/numerelledlg.h"
#include "calculator/telechargement.h"
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/services/profil.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A one-page HTTP server on 127.0.0.1: the reply's status and its body in
// parts sent apart; or no reply at all.
class Serveur : public QObject {
public:
    // Listens on a loopback port chosen by the system (port 0). Each accepted socket gets its own
    // readyRead handler, while the request buffer recu is one member for all of them.
    Serveur()
    {
        QVERIFY(serveur.listen(QHostAddress::LocalHost, 0));
        connect(&serveur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = serveur.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { lit(s); });
        });
    }
    QString site() const { return QStringLiteral("127.0.0.1:%1").arg(serveur.serverPort()); }

    QByteArray statut = "200 OK";
    // The body in parts. Their total length is sent in the headers, and each part is written later
    // on its own timer.
    QList<QByteArray> morceaux;
    QByteArray enTetes;         // more header lines, each ending with CR LF
    // Empty means no redirect. The 302 goes out once and is then cleared, so the request that
    // follows gets the page.
    QByteArray redirection;     // the first request is sent there (302)
    bool renvoiSansFin = false; // every request is sent to another page
    // When set, the request is recorded and pendant runs, but no byte is ever sent back.
    bool muet = false;
    // Each request received, up to its blank line, in arrival order; tests check what the client
    // asked for.
    QList<QByteArray> requetes;
    std::function<void()> pendant; // runs while the client waits

private:
    // Buffers until the blank line that ends the headers; a request body is never read. Then, in
    // order: record the request, run pendant, and answer with nothing if muet, an endless
    // redirect, the one redirect, or the page.
    void lit(QTcpSocket* s)
    {
        recu += s->readAll();
        if (!recu.contains("\r\n\r\n"))
            return;
        requetes << recu;
        recu.clear();
        if (pendant)
            pendant();
        if (muet)
            return;
        if (renvoiSansFin) {
            // Each redirect names a new page numbered by the request count, such as /page1 and
            // then /page2, so the client never sees the same address twice.
            s->write("HTTP/1.1 302 Found\r\nLocation: /page" + QByteArray::number(requetes.size())
                     + "\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        if (!redirection.isEmpty()) {
            s->write("HTTP/1.1 302 Found\r\nLocation: " + redirection + "\r\nContent-Length: 0\r\n\r\n");
            redirection.clear();
            return;
        }
        QByteArray corps;
        for (const QByteArray& m : morceaux)
            corps += m;
        // Content-Length is the sum of all parts, so the client knows the body is incomplete until
        // the last part has arrived.
        s->write("HTTP/1.1 " + statut + "\r\nContent-Type: text/html\r\nConnection: close\r\n" + enTetes
                 + "Content-Length: " + QByteArray::number(corps.size()) + "\r\n\r\n");
        // Each part on its own, a little later than the one before.
        for (int i = 0; i < morceaux.size(); ++i) {
            const QByteArray m = morceaux[i];
            const bool dernier = i + 1 == morceaux.size();
            // Part i goes out 30·i ms after the headers; for two parts that is 0 and 30 ms. The
            // socket is the timer's context, so a write is dropped if the socket is gone, and the
            // last part closes the connection.
            QTimer::singleShot(30 * i, s, [s, m, dernier] {
                s->write(m);
                s->flush();
                if (dernier)
                    s->disconnectFromHost();
            });
        }
        // With no parts, the connection closes right after the headers.
        if (morceaux.isEmpty())
            s->disconnectFromHost();
    }
    QTcpServer serveur;
    QByteArray recu;
};

// A server on 127.0.0.1 in a thread of its own, which answers every request
// with a reply that never ends: a form of endless bytes, as fast as the
// client takes them or a few at a time. It notes when the client goes away;
// each connection lasts 30 s at most.
class ServeurSansFin {
public:
    // What the endless reply repeats: header lines, one header line that never ends, a status line
    // that never ends, one-byte chunks, or interim 100 Continue replies.
    enum class Forme { LignesEnTete, LigneEnTete, LigneStatut, Morceaux, Provisoires };
    ServeurSansFin(Forme forme, bool rapide) : m_forme(forme), m_rapide(rapide)
    {
        // A raw socket served by a std::thread, so bytes keep flowing whatever the test's thread
        // and its event loop are doing.
        m_ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t longueur = sizeof a;
        // A failure of socket, bind, listen or getsockname ends the run at once with errno's
        // message.
        if (m_ecoute < 0 || ::bind(m_ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
            || ::listen(m_ecoute, 4) != 0 || ::getsockname(m_ecoute, reinterpret_cast<sockaddr*>(&a), &longueur) != 0)
            qFatal("serveur de test: %s", strerror(errno));
        m_port = ntohs(a.sin_port);
        m_fil = std::thread([this] { tourne(); });
    }
    ~ServeurSansFin()
    {
        // Every wait in the thread lasts a few tens of milliseconds at most, so the thread sees
        // m_fin soon and join returns quickly.
        m_fin = true;
        m_fil.join();
        ::close(m_ecoute);
    }
    QString site() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // Set by the thread when the client closes or errors, and read from the test's thread, hence
    // an atomic.
    bool clientParti() const { return m_parti; }
    qint64 envoyes() const { return m_envoyes; }

private:
    // What comes first, then what repeats for ever.
    std::pair<QByteArray, QByteArray> octets() const
    {
        // For example, LigneStatut sends "HTTP/1.1 200 O" and then K after K, so the status line
        // never ends; Provisoires sends nothing first and then 100 Continue replies without end.
        switch (m_forme) {
        case Forme::LignesEnTete: return {"HTTP/1.1 200 OK\r\n", "X-Suite: " + QByteArray(200, 'a') + "\r\n"};
        case Forme::LigneEnTete: return {"HTTP/1.1 200 OK\r\nX-Sans-Fin: ", QByteArray(200, 'a')};
        case Forme::LigneStatut: return {"HTTP/1.1 200 O", QByteArray(200, 'K')};
        case Forme::Morceaux: return {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\na\r\n"};
        case Forme::Provisoires: return {"", "HTTP/1.1 100 Continue\r\n\r\n"};
        }
        return {};
    }
    // Serves one client at a time: accept, serve until the client leaves, 30 s pass or m_fin is
    // set, close, then wait for the next client.
    void tourne()
    {
        while (!m_fin) {
            pollfd p{m_ecoute, POLLIN, 0};
            // A 20 ms poll lets the loop notice m_fin instead of blocking in accept.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            // The client socket is non-blocking, so send returns EAGAIN instead of stalling when
            // the client stops reading.
            const int client = ::accept4(m_ecoute, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client >= 0) {
                sert(client);
                ::close(client);
            }
        }
    }
    void sert(int client)
    {
        QElapsedTimer depuis;
        depuis.start();
        QByteArray requete;
        char tampon[4096];
        // Reads until the request's blank line. A recv of 0 or an error means the client left
        // before any reply.
        while (!requete.contains("\r\n\r\n") && !m_fin && depuis.elapsed() < 30000) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(client, tampon, sizeof tampon, 0);
            if (n <= 0) {
                m_parti = true; // gone before the server's reply began
                return;
            }
            requete.append(tampon, n);
        }
        const auto [debut, suite] = octets();
        // Fast mode starts with enough copies of the repeat to pass 64 KiB: for a 200-byte repeat,
        // 1 + 65536/200 = 328 copies, or 65600 bytes. Slow mode sends one copy at a time.
        QByteArray aEnvoyer = debut + suite.repeated(m_rapide ? 1 + 65536 / suite.size() : 1);
        while (!m_fin && depuis.elapsed() < 30000) {
            pollfd p{client, short(POLLIN | POLLOUT), 0};
            // POLLIN is watched too, because a readable socket whose recv returns 0 has been
            // closed by the client.
            if (::poll(&p, 1, m_rapide ? 20 : 10) < 0)
                return;
            if (p.revents & (POLLHUP | POLLERR)) {
                m_parti = true;
                return;
            }
            // Any further request bytes read here are discarded; only the end of the stream
            // matters.
            if ((p.revents & POLLIN) && ::recv(client, tampon, sizeof tampon, 0) == 0) {
                m_parti = true;
                return;
            }
            if (!(p.revents & POLLOUT))
                continue;
            // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE in the test process.
            // EAGAIN and EINTR are simply retried on the next turn.
            const ssize_t n = ::send(client, aEnvoyer.constData(), size_t(aEnvoyer.size()), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_parti = true;
                return;
            }
            if (n > 0) {
                // Partial sends are allowed: what went out is counted and cut from the front, and
                // the rest waits for the next turn.
                m_envoyes += n;
                aEnvoyer.remove(0, n);
            }
            // When the buffer is drained it is refilled with the repeat alone; the opening bytes
            // go out only once.
            if (aEnvoyer.isEmpty())
                aEnvoyer = suite.repeated(m_rapide ? 1 + 65536 / suite.size() : 1);
            if (!m_rapide)
                ::poll(nullptr, 0, 10); // a few bytes now and then
        }
    }

    const Forme m_forme;
    const bool m_rapide;
    int m_ecoute = -1;
    quint16 m_port = 0;
    // These three are read or written by both the test's thread and m_fil, hence atomics.
    std::atomic<bool> m_fin{false};
    std::atomic<bool> m_parti{false};
    std::atomic<qint64> m_envoyes{0};
    std::thread m_fil;
};

// The resident memory of this process, in bytes.
qint64 Residente()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The second field of statm is the resident size in pages; multiplied by the page size it
    // gives bytes. -1 means the file could not be read.
    const QList<QByteArray> champs = f.readAll().split(' ');
    return champs.size() > 1 ? champs[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

QPushButton* bouton(QWidget* w, const char* nom) { return w->findChild<QPushButton*>(QString::fromLatin1(nom)); }

} // namespace

class TestTelechargement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only the test's own server is ever reached: no proxy from the
        // environment.
        for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                              "no_proxy", "NO_PROXY"})
            qunsetenv(v);
        // Going by enTetesSansFin, where 400 gives an end between 350 and 900 ms, the delay is in
        // milliseconds. 3000 keeps failures short, and cleanupTestCase sets 20000 again.
        Telechargement::FixeDelai(3000);
    }
    void cleanupTestCase() { Telechargement::FixeDelai(20000); }
    void init() { Fixture::EffaceReglages(); }

    void adresses_data()
    {
        // clang-format off
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("hôte seul") << "www.exemple.fr" << "/taux.html" << "http://www.exemple.fr/taux.html";
        QTest::newRow("page sans barre") << "www.exemple.fr" << "taux.html" << "http://www.exemple.fr/taux.html";
        QTest::newRow("https et port") << "https://www.exemple.fr:8443/" << "/t?jour=1&x=2" << "https://www.exemple.fr:8443/t?jour=1&x=2";
        QTest::newRow("port sans schéma") << "127.0.0.1:8080" << "/a" << "http://127.0.0.1:8080/a";
        QTest::newRow("page vide") << "www.exemple.fr" << "" << "http://www.exemple.fr/";
        QTest::newRow("site vide") << "" << "/a" << "";
        QTest::newRow("autre schéma") << "ftp://www.exemple.fr" << "/a" << "";
        QTest::newRow("fichier") << "file:///etc" << "/passwd" << "";
        // clang-format on
    }
    void adresses()
    {
        QFETCH(QString, site);
        QFETCH(QString, page);
        QFETCH(QString, adresse);
        const QUrl u = Telechargement::Adresse(site, page);
        QCOMPARE(u.isValid() ? u.toString() : QString(), adresse);
    }

    void dollarDansLaPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("dollar");
        QTest::newRow("balises entre") << QByteArray("<tr><td>US dollar</td><td>1.2345</td></tr>") << "1.2345";
        // The number is read in the page's text: figures inside its markup
        // (a tag's name or attributes, a character reference) are none.
        QTest::newRow("balise à chiffre") << QByteArray("US dollar</h2><p>1.2345") << "1.2345";
        QTest::newRow("attribut à chiffres") << QByteArray("US dollar</td><td width=\"50\">1.0876</td>") << "1.0876";
        QTest::newRow("entité numérique") << QByteArray("US dollar&#160;1.0876") << "1.0876";
        QTest::newRow("balise sans fin") << QByteArray("US dollar <td width=\"50\"") << "";
        QTest::newRow("nombre court") << QByteArray("US dollar: 0.87 EUR") << "0.87";
        QTest::newRow("coupé à la fin") << QByteArray("US dollar 1.2") << "1.2";
        QTest::newRow("sans US dollar") << QByteArray("Japanese yen 107.7") << "";
        QTest::newRow("sans point") << QByteArray("US dollar 1,2345") << "";
        // The first number after the key, whatever its length; a text that
        // is more than digits, a point and digits is none.
        QTest::newRow("point avant le nombre") << QByteArray("US dollar. Rate: 1.2") << "1.2";
        QTest::newRow("deux chiffres avant le point") << QByteArray("US dollar 12.5") << "12.5";
        QTest::newRow("quatre décimales") << QByteArray("US dollar 10.8765 ") << "10.8765";
        QTest::newRow("sans décimales") << QByteArray("US dollar: 2 pour un euro") << "2";
        QTest::newRow("point final") << QByteArray("US dollar 1.") << "1";
        QTest::newRow("unité collée") << QByteArray("US dollar 1.2345EUR") << "1.2345";
        // Forms beyond digits, a point and digits are refused whole, not read in part: a leading
        // point, an exponent, a second point, a sign.
        QTest::newRow("point en tête") << QByteArray("US dollar .5e30") << "";
        QTest::newRow("exposant") << QByteArray("US dollar 1e308.5") << "";
        QTest::newRow("exposant négatif") << QByteArray("US dollar 1.5e-3") << "";
        QTest::newRow("deux points") << QByteArray("US dollar 1.2.3") << "";
        QTest::newRow("négatif") << QByteArray("US dollar -1.2") << "";
        // Zero and 1000 are refused while 999.99 is kept, so an accepted value lies above 0 and
        // below 1000.
        QTest::newRow("zéro") << QByteArray("US dollar 0.0000") << "";
        QTest::newRow("mille") << QByteArray("US dollar 1000") << "";
        QTest::newRow("sous mille") << QByteArray("US dollar 999.99") << "999.99";
        // Too many digits: US dollar 1. followed by forty ones is refused.
        QTest::newRow("trop long") << QByteArray("US dollar 1.") + QByteArray(40, '1') << "";
    }
    void dollarDansLaPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, dollar);
        // Dollar returns an optional; no value is compared as empty text.
        QCOMPARE(Telechargement::Dollar(page).value_or(QString()), dollar);
    }

    // Each VAT value by the same grammar, right after its key.
    void tvaParLaGrammaire_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("tfr"); // -1: not written
        // The stored value is the rate times 100, as an integer: 19.6 and 19.60 give 1960, 5.5
        // gives 550, and 100 gives 10000. Above 100, nothing is written.
        QTest::newRow("19.6") << QByteArray("France=19.6;") << 1960;
        QTest::newRow("19.60") << QByteArray("France=19.60;") << 1960;
        QTest::newRow("espace") << QByteArray("France= 5.5") << 550;
        QTest::newRow("entier") << QByteArray("France=7") << 700;
        QTest::newRow("cent") << QByteArray("France=100") << 10000;
        QTest::newRow("plus de cent") << QByteArray("France=101") << -1;
        QTest::newRow("exposant") << QByteArray("France=1e1") << -1;
        QTest::newRow("point en tête") << QByteArray("France=.5") << -1;
        QTest::newRow("virgule") << QByteArray("France=19,6") << -1;
        QTest::newRow("négatif") << QByteArray("France=-4") << -1;
        // The number must come right after the = sign and any spaces; markup in between leaves
        // nothing found.
        QTest::newRow("nombre plus loin") << QByteArray("France=<b>19.6</b>") << -1;
    }
    void tvaParLaGrammaire()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, tfr);
        QList<QPair<QString, int>> attendu;
        if (tfr >= 0)
            attendu.append({"TFR", tfr});
        QCOMPARE(Telechargement::TauxTVA(page), attendu);
    }

    void tvaDansLaPage()
    {
        // Each country maps to its own key, for example Allemagne to TAL and Suede to TSU. The bad
        // values for Grece and Italie write nothing, and of the two France values only 19.6 is
        // kept, as 1960.
        const QByteArray page = "France=19.6 Allemagne=16.0; Pays-Bas=19.9 Suede=25 Grece=xx Italie=-4 France=5.5";
        QList<QPair<QString, int>> attendu = {{"TAL", 1600}, {"TFR", 1960}, {"TPA", 1990}, {"TSU", 2500}};
        QList<QPair<QString, int>> trouve = Telechargement::TauxTVA(page);
        // Sorted before comparing, so the order TauxTVA returns plays no part.
        std::sort(trouve.begin(), trouve.end());
        QCOMPARE(trouve, attendu);
    }

    // The dollar found across two reads of the body, through the page's
    // button; the request as asked for.
    void dollarTelecharge()
    {
        Serveur s;
        // The key US dollar is split across the two parts, sent 30 ms apart, so the search must
        // run on the whole body and not on each read.
        const QByteArray debut = QByteArray(1018, 'a') + "US do";
        s.morceaux = {debut, "llar</td><td>1.2345</td>" + QByteArray(500, 'b')};
        Profil::EcritTexte(Profil::Config, "Site", "http://" + s.site());
        Profil::EcritTexte(Profil::Config, "Page", "/taux/euro.php?jour=16&sens=1");
        // The setting for another site has to come through the dollar download untouched.
        Profil::EcritTexte(Profil::Config, "SiteQuenbry", "https://ailleurs.invalid/");
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        bool occupe = false;
        // Runs while the server holds the request: at that moment both download buttons must be
        // disabled and the wait cursor set.
        s.pendant = [&] {
            occupe = !bouton(&page, "1031")->isEnabled() && !bouton(&page, "1145")->isEnabled()
                && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        };
        QTest::mouseClick(bouton(&page, "1031"), Qt::LeftButton);
        QVERIFY(occupe);
        // After the download, the button is enabled again and no override cursor is left.
        QVERIFY(bouton(&page, "1031")->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(s.requetes.size(), 1);
        const QByteArray requete = s.requetes[0];
        // The Page setting is sent as it stands, query included, and each request asks not to be
        // served from a cache.
        QVERIFY2(requete.startsWith("GET /taux/euro.php?jour=16&sens=1 HTTP/1.1\r\n"), requete.constData());
        QVERIFY2(requete.contains("User-Agent: Dorvane Numerelle\r\n"), requete.constData());
        QVERIFY2(requete.contains("Cache-Control: no-cache\r\n"), requete.constData());
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("1.2345"));
        // The global rate is updated along with the stored text.
        QCOMPARE(g_TauxDollar, 1.2345);
        QCOMPARE(r.Textes(), QStringList{"Le téléchargement de la valeur du dollar US est terminé"});
        QCOMPARE(r.boites[0].titre, QString("Téléchargement !"));
        QCOMPARE(Profil::LitTexte(Profil::Config, "SiteQuenbry"), QString("https://ailleurs.invalid/"));
    }

    void tvaTelechargee()
    {
        Serveur s;
        // Belgique=21.0 gives TBE 2100. Keys absent from the page keep their value: TIL stays 2000
        // and TES is never created.
        s.morceaux = {"<p>Belgique=21.0</p><p>France=19.6</p>", "<p>Allemagne=16.0</p><p>Pays-Bas=19.9</p>"};
        // A site with no scheme and a page with no slash, both completed by Adresse. The VAT
        // request sends a User-Agent different from the dollar request's.
        Profil::EcritTexte(Profil::Config, "SiteTVA", s.site());
        Profil::EcritTexte(Profil::Config, "PageTVA", "tva.html");
        Profil::EcritEntier(Profil::Config, "TIL", 2000);
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        QTest::mouseClick(bouton(&page, "1145"), Qt::LeftButton);
        QCOMPARE(s.requetes.size(), 1);
        QVERIFY(s.requetes[0].startsWith("GET /tva.html HTTP/1.1\r\n"));
        QVERIFY(s.requetes[0].contains("User-Agent: Dorvane Tonnelix\r\n"));
        QCOMPARE(Profil::LitEntier(Profil::Config, "TBE"), 2100);
        QCOMPARE(Profil::LitEntier(Profil::Config, "TFR"), 1960);
        QCOMPARE(Profil::LitEntier(Profil::Config, "TAL"), 1600);
        QCOMPARE(Profil::LitEntier(Profil::Config, "TPA"), 1990);
        QCOMPARE(Profil::LitEntier(Profil::Config, "TIL"), 2000);
        QVERIFY(!Profil::Existe(Profil::Config, "TES"));
        QCOMPARE(r.Textes(), QStringList{"Le téléchargement des taux de TVA est terminé"});
        QCOMPARE(r.boites[0].titre, QString("Téléchargement !"));
        // The new rate shows at the next source change.
        page.m_Source->setCurrentIndex(page.m_Source->findText("Pays-Bas"));
        QCOMPARE(page.m_TauxTVA->text(), QString("19.90"));
    }

    // Failures: one box that names the cause, nothing written, no end box.
    void echecs_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("cause");
        QTest::newRow("404") << "404" << true << "Le serveur a répondu 404 Not Found au lieu de la page.";
        QTest::newRow("500 pour la TVA") << "500" << false << "500";
        QTest::newRow("port fermé") << "ferme" << true << "refusé la connexion";
        QTest::newRow("page sans le dollar") << "sansCle" << true << "ne donne pas la valeur du dollar US";
        QTest::newRow("page sans TVA") << "sansCle" << false << "ne donne aucun taux de TVA";
        QTest::newRow("serveur trop lent") << "muet" << true << "n'a pas répondu à temps";
        QTest::newRow("aucun site") << "sansSite" << false << "Aucune adresse";
        QTest::newRow("page trop grande") << "grande" << true << "dépasse";
        QTest::newRow("renvoi vers un autre port") << "ailleurs" << true << "renvoie vers une autre adresse";
        QTest::newRow("renvoi vers un autre schéma") << "https" << false << "renvoie vers une autre adresse";
        QTest::newRow("page compressée abîmée") << "gzip" << true << "n'a pas pu être décodée";
        QTest::newRow("renvoi sans fin") << "boucle" << true << "Le serveur renvoie d'une adresse à l'autre sans fin.";
    }
    void echecs()
    {
        QFETCH(QString, cas);
        QFETCH(bool, dollar);
        QFETCH(QString, cause);
        // Held in a unique_ptr so the port case can destroy the server and leave behind a port
        // that refuses connections.
        auto s = std::make_unique<Serveur>();
        // The default page has neither the dollar key nor a France rate, so the sansCle case needs
        // no change.
        s->morceaux = {"<html>Japanese yen 107.7 Canada=5</html>"};
        QString site = s->site();
        if (cas == "404")
            s->statut = "404 Not Found";
        else if (cas == "500")
            s->statut = "500 Internal Server Error";
        else if (cas == "muet")
            s->muet = true;
        else if (cas == "grande")
            s->morceaux = {QByteArray(Telechargement::TailleMax, 'x') + "US dollar 1.5"};
        else if (cas == "ferme")
            s.reset(); // the port is closed now
        else if (cas == "gzip")
            s->enTetes = "Content-Encoding: gzip\r\n";
        else if (cas == "boucle")
            s->renvoiSansFin = true;
        // For 404 and 500 the body holds usable values, so only the status can make the download
        // fail.
        if (cas == "404" || cas == "500")
            s->morceaux = {"US dollar 1.5 France=5.5"};
        // Another server, on another port, whose page would be taken.
        Serveur autre;
        autre.morceaux = {"US dollar 1.5 France=5.5"};
        if (cas == "ailleurs")
            s->redirection = "http://" + autre.site().toLatin1() + "/taux";
        else if (cas == "https")
            s->redirection = "https://" + site.toLatin1() + "/taux";
        // sansSite writes no address, which gives the Aucune adresse error.
        if (cas != "sansSite")
            Profil::EcritTexte(Profil::Config, dollar ? "Site" : "SiteTVA", site);
        // Values set before the click and checked afterwards to be unchanged.
        Profil::EcritTexte(Profil::Config, "Dollar", "0.8776");
        Profil::EcritEntier(Profil::Config, "TFR", 1960);
        // A 300 ms delay makes the silent server fail quickly; 3000 is set again right after the
        // click.
        if (cas == "muet")
            Telechargement::FixeDelai(300);
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        QTest::mouseClick(bouton(&page, dollar ? "1031" : "1145"), Qt::LeftButton);
        Telechargement::FixeDelai(3000);
        // Exactly one box, with the cause in its French text and no English failed text passed
        // through.
        QCOMPARE(r.boites.size(), 1);
        QCOMPARE(r.boites[0].titre, QString("Erreur de Téléchargement !"));
        QVERIFY2(r.boites[0].texte.contains(cause), qPrintable(r.boites[0].texte));
        QVERIFY2(!r.boites[0].texte.contains("failed", Qt::CaseInsensitive), qPrintable(r.boites[0].texte));
        QVERIFY(autre.requetes.isEmpty());
        // With endless redirects the server sees RenvoisMax + 1 requests: the first one and each
        // redirect followed before the download gives up.
        if (cas == "boucle")
            QCOMPARE(s->requetes.size(), Telechargement::RenvoisMax + 1);
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("0.8776"));
        QCOMPARE(Profil::LitEntier(Profil::Config, "TFR"), 1960);
        QCOMPARE(g_TauxDollar, 0.8776);
        // The buttons and the cursor come back after a failure too.
        QVERIFY(bouton(&page, "1031")->isEnabled() && bouton(&page, "1145")->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    // A redirect within the host, scheme and port of the setting is
    // followed.
    void renvoiSurLeMemeSite()
    {
        Serveur s;
        // A relative redirect on the same host, port and scheme is followed; with no Page set, the
        // first request is for /.
        s.redirection = "/ailleurs.html";
        s.morceaux = {"US dollar 1.3"};
        Profil::EcritTexte(Profil::Config, "Site", s.site());
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        QTest::mouseClick(bouton(&page, "1031"), Qt::LeftButton);
        QCOMPARE(r.Textes(), QStringList{"Le téléchargement de la valeur du dollar US est terminé"});
        QVERIFY(s.requetes.size() >= 2);
        QVERIFY(s.requetes.first().startsWith("GET / "));
        QVERIFY(s.requetes.last().startsWith("GET /ailleurs.html "));
        QCOMPARE(Profil::LitTexte(Profil::Config, "Dollar"), QString("1.3"));
    }

    // Replies that never end: each download ends at its time-out or at a
    // limit on what a server may send, its connection closed, its memory
    // given back; the next download, from a good server, succeeds at once.
    void enTetesSansFin_data()
    {
        // clang-format off
        QTest::addColumn<int>("forme");
        QTest::addColumn<bool>("rapide");
        QTest::addColumn<QString>("cause");
        using F = ServeurSansFin::Forme;
        // Slow servers run out the time-out. Fast ones reach a size limit first: 65536 bytes for
        // the headers, 1024 for the status line, 1048576 for the page.
        const QString temps = "n'a pas répondu à temps";
        const QString enTetes = "Les en-têtes de la réponse dépassent 65536 octets.";
        QTest::newRow("lignes d'en-tête, lentement") << int(F::LignesEnTete) << false << temps;
        QTest::newRow("lignes d'en-tête, à pleine vitesse") << int(F::LignesEnTete) << true << enTetes;
        QTest::newRow("une ligne d'en-tête, lentement") << int(F::LigneEnTete) << false << temps;
        QTest::newRow("une ligne d'en-tête, à pleine vitesse") << int(F::LigneEnTete) << true << enTetes;
        QTest::newRow("ligne d'état, lentement") << int(F::LigneStatut) << false << temps;
        QTest::newRow("ligne d'état, à pleine vitesse")
            << int(F::LigneStatut) << true << "La ligne d'état de la réponse dépasse 1024 octets.";
        QTest::newRow("morceaux minuscules, lentement") << int(F::Morceaux) << false << temps;
        QTest::newRow("morceaux minuscules, à pleine vitesse") << int(F::Morceaux) << true << "La page dépasse 1048576 octets.";
        QTest::newRow("réponses provisoires à pleine vitesse") << int(F::Provisoires) << true << enTetes;
        // clang-format on
    }
    void enTetesSansFin()
    {
        QFETCH(int, forme);
        QFETCH(bool, rapide);
        QFETCH(QString, cause);
        // Cases that end at the time-out are told apart by their expected text.
        const bool aTemps = cause.contains("à temps");
        // Resident memory before the endless reply, compared afterwards to show the reply was not
        // kept.
        const qint64 avant = Residente();
        {
            ServeurSansFin s(ServeurSansFin::Forme(forme), rapide);
            // A limit ends the download long before its time-out, even on
            // a loaded machine: 1 MiB of one-byte chunks takes 2 s there.
            const int delai = aTemps ? 400 : 10000;
            Telechargement::FixeDelai(delai);
            QElapsedTimer t;
            t.start();
            // Lit is called directly, with no page and no box, and returns ok, erreur and corps.
            const Telechargement::Reponse r =
                Telechargement::Lit(Telechargement::Adresse(s.site(), "/"), "Dorvane Numerelle");
            const qint64 duree = t.elapsed();
            Telechargement::FixeDelai(3000);
            QVERIFY(!r.ok);
            QVERIFY2(r.erreur.contains(cause), qPrintable(r.erreur));
            qInfo("fin au bout de %lld ms, %lld octets reçus", duree, s.envoyes());
            // With a 400 ms delay, the end must come between 350 and 900 ms.
            if (aTemps)
                QVERIFY2(duree >= 350 && duree < 900, qPrintable(QString::number(duree)));
            // Nothing reads from the server any more.
            QTRY_VERIFY_WITH_TIMEOUT(s.clientParti(), 2000);
        }
        // What the download held is bounded (a page, a header block) and
        // given back: nothing goes on reading and keeping.
        const qint64 apres = Residente();
        qInfo("mémoire résidente : %lld Kio avant, %lld Kio après", avant / 1024, apres / 1024);
        // Shift binds tighter than <, so this compares the growth with 32 << 20, that is 32 MiB.
        QVERIFY2(apres - avant < 32 << 20, qPrintable(QString::number((apres - avant) / 1024)));

        // A good server right after, to show the endless download left nothing behind that delays
        // the next one.
        Serveur bon;
        bon.morceaux = {"US dollar 1.2"};
        QElapsedTimer t;
        t.start();
        const Telechargement::Reponse r =
            Telechargement::Lit(Telechargement::Adresse(bon.site(), "/"), "Dorvane Numerelle");
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(r.corps, QByteArray("US dollar 1.2"));
        // At once, not at the end of a time-out of its own.
        QVERIFY2(t.elapsed() < 1500, qPrintable(QString::number(t.elapsed())));
    }

    // A program whose download was cut short by its time-out ends at once.
    void sortieSansAttente()
    {
        // A slow endless server, so only a time-out can end the helper's download.
        ServeurSansFin s(ServeurSansFin::Forme::LignesEnTete, false);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The helper gets the server's address and 500; its first line of output must name the
        // time-out.
        p.start(QCoreApplication::applicationDirPath() + "/tonnelix_aide_telechargement",
                {"http://" + s.site() + "/", "500"});
        QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
        QByteArray sortie;
        // Reads standard output until a full line arrives, or until 30 s pass with no output.
        while (!sortie.contains('\n') && p.waitForReadyRead(30000))
            sortie += p.readAllStandardOutput();
        QElapsedTimer t;
        // Timing starts once the line is in, so it measures only how long the program takes to
        // exit.
        t.start();
        QVERIFY(p.waitForFinished(30000));
        qInfo("fin du programme %lld ms après celle du téléchargement", t.elapsed());
        QVERIFY2(QString::fromUtf8(sortie).contains("n'a pas répondu à temps"), sortie.constData());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // A network thread still reading would keep it for as long as the
        // server sends (30 s here); under the sanitizers on a loaded
        // machine its own end takes up to 2 s.
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
    }

    // The proxy is the one the environment names: http_proxy or HTTP_PROXY,
    // https falling back on http_proxy, hosts left out by no_proxy;
    // all_proxy is not read.
    void mandataireDuSysteme_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("https");
        QTest::addColumn<QByteArray>("sauf");
        QTest::addColumn<bool>("parMandataire");
        QTest::newRow("http_proxy") << QByteArray("http_proxy") << false << QByteArray() << true;
        QTest::newRow("HTTP_PROXY") << QByteArray("HTTP_PROXY") << false << QByteArray() << true;
        QTest::newRow("https par http_proxy") << QByteArray("http_proxy") << true << QByteArray() << true;
        QTest::newRow("https_proxy") << QByteArray("https_proxy") << true << QByteArray() << true;
        QTest::newRow("https_proxy pour http") << QByteArray("https_proxy") << false << QByteArray() << false;
        QTest::newRow("all_proxy") << QByteArray("all_proxy") << false << QByteArray() << false;
        QTest::newRow("no_proxy") << QByteArray("http_proxy") << false << QByteArray("localhost,127.0.0.1") << false;
    }
    void mandataireDuSysteme()
    {
        QFETCH(QByteArray, variable);
        QFETCH(bool, https);
        QFETCH(QByteArray, sauf);
        QFETCH(bool, parMandataire);
        Serveur direct, mandataire;
        direct.morceaux = {"US dollar 1.3"};
        mandataire.morceaux = {"US dollar 1.4"};
        // The variable points at the second server, so which server receives the request shows
        // whether a proxy was used.
        qputenv(variable.constData(), "http://" + mandataire.site().toLatin1());
        if (!sauf.isEmpty())
            qputenv("no_proxy", sauf);
        const QString site = (https ? "https://" : "http://") + direct.site();
        const Telechargement::Reponse r =
            Telechargement::Lit(Telechargement::Adresse(site, "/dollar"), "Dorvane Numerelle");
        // Unset right away, so later tests see no proxy, as initTestCase arranged.
        qunsetenv(variable.constData());
        qunsetenv("no_proxy");
        if (!parMandataire) {
            QVERIFY(mandataire.requetes.isEmpty());
            QVERIFY2(r.ok, qPrintable(r.erreur));
            QCOMPARE(r.corps, QByteArray("US dollar 1.3"));
            QVERIFY(direct.requetes.value(0).startsWith("GET /dollar HTTP/1.1\r\n"));
            return;
        }
        QVERIFY(direct.requetes.isEmpty());
        QCOMPARE(mandataire.requetes.size(), 1);
        const QByteArray demande = mandataire.requetes[0];
        if (https) {
            // The tunnel is asked for; what the test's proxy then sends is
            // no secure connection.
            QVERIFY2(demande.startsWith("CONNECT " + direct.site().toLatin1() + " HTTP/1.1\r\n"), demande.constData());
            QVERIFY(!r.ok);
        } else {
            // A proxy receives the absolute address in the request line.
            QVERIFY2(demande.startsWith("GET " + site.toLatin1() + "/dollar HTTP/1.1\r\n"), demande.constData());
            QVERIFY2(r.ok, qPrintable(r.erreur));
            QCOMPARE(r.corps, QByteArray("US dollar 1.4"));
        }
    }

    // A proxy auto-configuration file named in http_proxy, on a server that
    // takes the connection and never answers: nothing asks for it (it could
    // not be stopped at the time-out), the page is asked for directly.
    void mandataireParFichierPac()
    {
        // A server that never answers: any attempt to reach it leaves a pending connection, which
        // waitForNewConnection(0) would find at the end.
        QTcpServer muet;
        QVERIFY(muet.listen(QHostAddress::LocalHost));
        Serveur direct;
        direct.morceaux = {"US dollar 1.3"};
        // http_proxy names a PAC file on the silent server.
        qputenv("http_proxy", QString("pac+http://127.0.0.1:%1/proxy.pac").arg(muet.serverPort()).toUtf8());
        const Telechargement::Reponse r =
            Telechargement::Lit(Telechargement::Adresse("http://" + direct.site(), "/dollar"), "x");
        qunsetenv("http_proxy");
        QVERIFY2(r.ok, qPrintable(r.erreur));
        QCOMPARE(r.corps, QByteArray("US dollar 1.3"));
        QVERIFY(!muet.waitForNewConnection(0));
    }

    // No address set: the box names the two values and the file where they
    // are set.
    void sansAdresse_data()
    {
        QTest::addColumn<bool>("dollar");
        QTest::addColumn<QString>("valeurs");
        QTest::newRow("dollar") << true << "« Site » et « Page »";
        QTest::newRow("TVA") << false << "« SiteTVA » et « PageTVA »";
    }
    void sansAdresse()
    {
        QFETCH(bool, dollar);
        QFETCH(QString, valeurs);
        Fixture::Repondeur r;
        CNumerelleDlg page;
        page.Initialise();
        QTest::mouseClick(bouton(&page, dollar ? "1031" : "1145"), Qt::LeftButton);
        QCOMPARE(r.boites.size(), 1);
        // The box has to name the file that QSettings uses for the application's settings.
        const QString fichier = QSettings(Profil::Organisation, Profil::Application).fileName();
        QVERIFY(fichier.endsWith("/Quenbry Software/Tonnelix.conf"));
        QCOMPARE(r.boites[0].texte,
                 "Aucune adresse http ou https valable n'est indiquée pour cette page dans la configuration.\n"
                 "Aucune fenêtre de Tonnelix ne la règle : indiquez le site et la page par les valeurs "
                     + valeurs + " du groupe [Config] du fichier\n" + fichier + "\n(par exemple "
                     + (dollar ? "Site=www.exemple.fr et Page=/taux.html)."
                               : "SiteTVA=www.exemple.fr et PageTVA=/taux.html)."));
        // The guide's calculator topic says it too.
        QFile guide(":/aide/guide.html");
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(guide.readAll()).simplified();
        // The guide is read from the resources with its whitespace collapsed, and the search
        // starts at the calculator anchor.
        const QString sujet = texte.mid(texte.indexOf("name=\"calculatrice\""));
        QVERIFY(sujet.contains("groupe <b>[Config]</b>, par les valeurs « Site » et « Page » pour le cours du dollar, "
                               "« SiteTVA » et « PageTVA » pour les taux de TVA"));
    }

    // The end box for real, answered by a timer.
    void boiteReelle()
    {
        Serveur s;
        s.morceaux = {"US dollar 1.1000"};
        Profil::EcritTexte(Profil::Config, "Site", s.site());
        CNumerelleDlg page;
        page.Initialise();
        page.show();
        QStringList vues;
        // A real box answered by the handler: its title and text are recorded before OK is
        // clicked.
        Fixture::QuandDialogue([&vues](QWidget* w) {
            auto* b = qobject_cast<QMessageBox*>(w);
            if (!b)
                return false;
            vues << b->windowTitle() + "|" + b->text();
            b->button(QMessageBox::Ok)->click();
            return true;
        });
        QTest::mouseClick(bouton(&page, "1031"), Qt::LeftButton);
        QCOMPARE(vues, QStringList{"Téléchargement !|Le téléchargement de la valeur du dollar US est terminé"});
        // The page's 1.1000 is read as the number 1.1.
        QCOMPARE(g_TauxDollar, 1.1);
    }
};

TONNELIX_TEST(TestTelechargement)
#include "tst_telechargement.moc"
