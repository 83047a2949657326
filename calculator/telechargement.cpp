#include "calculator/telechargement.h"

#include "calculator/monnaies.h"
#include "core/services/profil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <curl/curl.h>
#include <map>
#include <memory>
#include <vector>

namespace Telechargement {

namespace {
int g_Delai = 20000;

// Every cause told in French; libcurl's own texts are English.
QString cause(CURLcode c, bool parMandataire)
{
    switch (c) {
    case CURLE_COULDNT_CONNECT:
        if (parMandataire)
            return QStringLiteral("Le serveur mandataire (proxy) ne répond pas ou refuse la demande.");
        return QStringLiteral("Le serveur a refusé la connexion.");
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("Le serveur est introuvable.");
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY: return QStringLiteral("Le serveur mandataire (proxy) ne répond pas ou refuse la demande.");
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return QStringLiteral("Le serveur a fermé la connexion avant la fin de la page.");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("Le serveur n'a pas répondu à temps.");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return QStringLiteral("La connexion sécurisée n'a pas pu être établie.");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return QStringLiteral("La réponse du serveur est mal formée ou n'a pas pu être décodée.");
    default: return QStringLiteral("Erreur de réseau (code %1).").arg(int(c));
    }
}

// The port of an address, its scheme's when it names none.
int port(const QUrl& u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); }

bool memeSite(const QUrl& u, const QUrl& site)
{
    return u.scheme() == site.scheme() && u.host().compare(site.host(), Qt::CaseInsensitive) == 0
        && port(u) == port(site);
}

bool renvoi(int statut) { return statut == 301 || statut == 302 || statut == 303 || statut == 307 || statut == 308; }

// A variable of the environment, in lower case, else in upper case.
QByteArray variable(const char* nom)
{
    const QByteArray v = qgetenv(nom).trimmed();
    return v.isEmpty() ? qgetenv(QByteArray(nom).toUpper().constData()).trimmed() : v;
}

// True when no_proxy (or NO_PROXY) leaves this address out: "*" leaves
// every one out; else each name (comma- or blank-separated) leaves out that
// host and the hosts of its domain (a leading "." or "*." changes nothing),
// and a name with ":port" only that port.
bool sansMandataire(const QUrl& adresse)
{
    const QString hote = adresse.host().toLower();
    static const QRegularExpression separateurs(QStringLiteral("[,\\s]+"));
    for (QString n : QString::fromLocal8Bit(variable("no_proxy")).toLower().split(separateurs, Qt::SkipEmptyParts)) {
        if (n == QLatin1String("*"))
            return true;
        const qsizetype deuxPoints = n.lastIndexOf(QLatin1Char(':'));
        if (deuxPoints > 0 && n.indexOf(QLatin1Char(':')) == deuxPoints) {
            bool ok = false;
            const int p = n.mid(deuxPoints + 1).toInt(&ok);
            if (!ok || p != port(adresse))
                continue;
            n.truncate(deuxPoints);
        }
        if (n.startsWith(QLatin1String("*.")))
            n.remove(0, 2);
        else if (n.startsWith(QLatin1Char('.')))
            n.remove(0, 1);
        if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
            n = n.mid(1, n.size() - 2);
        if (!n.isEmpty() && (hote == n || hote.endsWith(QLatin1Char('.') + n)))
            return true;
    }
    return false;
}

// The proxy for this address, read from the environment as the usual
// command-line tools read it: http_proxy (or HTTP_PROXY) for an http site;
// https_proxy (or HTTPS_PROXY) for an https one, else the http site's;
// none for a host that no_proxy leaves out; all_proxy is not read. A value
// without a scheme is an http proxy, a SOCKS one (socks://, socks5://)
// resolves the names itself; any other (a PAC file's address among them)
// gives a direct connection. Nothing is looked up, on the network or
// elsewhere: nothing here can outlast the download's time-out. A direct
// connection is an empty text.
QByteArray mandataire(const QUrl& adresse)
{
    QByteArray v;
    if (adresse.scheme() == QLatin1String("https"))
        v = variable("https_proxy");
    if (v.isEmpty())
        v = variable("http_proxy");
    if (v.isEmpty() || sansMandataire(adresse))
        return {};
    const qsizetype schema = v.indexOf("://");
    if (schema < 0)
        return "http://" + v;
    const QByteArray nom = v.left(schema).toLower();
    if (nom == "http")
        return v;
    if (nom == "socks" || nom == "socks5")
        return "socks5h://" + v.mid(schema + 3);
    return {};
}

// One download: libcurl's multi interface driven from a local event loop.
// libcurl names the sockets it wants watched and the time it wants to be
// called back; each readiness is handed back to it. It reads a bounded
// amount at each call, so the loop stays free to run the time-out.
class Echange {
public:
    Echange(const QUrl& adresse, const QByteArray& agent, int delaiMs);
    ~Echange();
    Echange(const Echange&) = delete;
    Echange& operator=(const Echange&) = delete;
    Reponse Lit();

private:
    enum class Limite { Aucune, Statut, EnTetes, Corps };
    struct Guet {
        std::unique_ptr<QSocketNotifier> lecture, ecriture;
    };

    CURLcode requete(const QByteArray& url);
    void agit(curl_socket_t s, int evenement);
    void regle(curl_socket_t s, std::unique_ptr<QSocketNotifier>& n, QSocketNotifier::Type type, bool voulu);
    static int surSocket(CURL*, curl_socket_t s, int quoi, void* moi, void*);
    static int surMinuteur(CURLM*, long ms, void* moi);
    static size_t surEnTete(char* octets, size_t taille, size_t nombre, void* moi);
    static size_t surCorps(char* octets, size_t taille, size_t nombre, void* moi);
    static int surProgres(void* moi, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    const QUrl m_adresse;
    const QByteArray m_agent;
    const QDeadlineTimer m_echeance; // from the start
    const QByteArray m_mandataire;
    CURLM* m_multi = nullptr;
    CURL* m_facile = nullptr;
    bool m_ajoute = false; // m_facile is in m_multi
    curl_slist* m_enTetes = nullptr;
    std::map<curl_socket_t, Guet> m_guets;
    // Notifiers of sockets that libcurl let go of: kept (disabled) until the
    // download ends, since one may be let go of from its own signal.
    std::vector<std::unique_ptr<QSocketNotifier>> m_retires;
    QTimer m_minuteurCurl;
    QEventLoop m_boucle;

    // The response being read.
    QByteArray m_corps;
    qint64 m_octetsEnTetes = 0;
    bool m_attendStatut = true;
    bool m_enTetesFinis = false;
    int m_statut = 0;
    QString m_raison;
    Limite m_depasse = Limite::Aucune;
    bool m_expire = false;
    bool m_fini = false;
    CURLcode m_code = CURLE_OK;
};

Echange::Echange(const QUrl& adresse, const QByteArray& agent, int delaiMs)
    : m_adresse(adresse),
      m_agent(agent),
      m_echeance(delaiMs),
      m_mandataire(mandataire(adresse))
{
    m_minuteurCurl.setSingleShot(true);
    QObject::connect(&m_minuteurCurl, &QTimer::timeout, &m_boucle, [this] { agit(CURL_SOCKET_TIMEOUT, 0); });
}

Echange::~Echange()
{
    // Removing a transfer that has not ended closes its connection;
    // libcurl still calls surSocket meanwhile, so the notifiers go last.
    if (m_ajoute)
        curl_multi_remove_handle(m_multi, m_facile);
    if (m_facile)
        curl_easy_cleanup(m_facile);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_enTetes);
    m_guets.clear();
    m_retires.clear();
}

void Echange::regle(curl_socket_t s, std::unique_ptr<QSocketNotifier>& n, QSocketNotifier::Type type, bool voulu)
{
    if (voulu && !n) {
        n = std::make_unique<QSocketNotifier>(qintptr(s), type);
        const int evenement = type == QSocketNotifier::Read ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        QObject::connect(n.get(), &QSocketNotifier::activated, &m_boucle, [this, s, evenement] { agit(s, evenement); });
    }
    if (n)
        n->setEnabled(voulu);
}

int Echange::surSocket(CURL*, curl_socket_t s, int quoi, void* moi, void*)
{
    auto* e = static_cast<Echange*>(moi);
    if (quoi == CURL_POLL_REMOVE) {
        const auto i = e->m_guets.find(s);
        if (i != e->m_guets.end()) {
            for (std::unique_ptr<QSocketNotifier>* n : {&i->second.lecture, &i->second.ecriture})
                if (*n) {
                    (*n)->setEnabled(false);
                    e->m_retires.push_back(std::move(*n));
                }
            e->m_guets.erase(i);
        }
        return 0;
    }
    Guet& g = e->m_guets[s];
    e->regle(s, g.lecture, QSocketNotifier::Read, quoi == CURL_POLL_IN || quoi == CURL_POLL_INOUT);
    e->regle(s, g.ecriture, QSocketNotifier::Write, quoi == CURL_POLL_OUT || quoi == CURL_POLL_INOUT);
    return 0;
}

int Echange::surMinuteur(CURLM*, long ms, void* moi)
{
    auto* e = static_cast<Echange*>(moi);
    if (ms < 0)
        e->m_minuteurCurl.stop();
    else
        e->m_minuteurCurl.start(int(std::min<long>(ms, 24L * 3600 * 1000)));
    return 0;
}

void Echange::agit(curl_socket_t s, int evenement)
{
    if (m_fini)
        return;
    int enCours = 0;
    curl_multi_socket_action(m_multi, s, evenement, &enCours);
    int restants = 0;
    while (CURLMsg* m = curl_multi_info_read(m_multi, &restants))
        if (m->msg == CURLMSG_DONE) {
            m_code = m->data.result;
            m_fini = true;
        }
    if (m_fini)
        m_boucle.quit();
}

// Every line of the response's header block, the status lines included.
size_t Echange::surEnTete(char* octets, size_t taille, size_t nombre, void* moi)
{
    auto* e = static_cast<Echange*>(moi);
    const size_t n = taille * nombre;
    e->m_octetsEnTetes += qint64(n);
    if (e->m_octetsEnTetes > TailleEnTetesMax) {
        e->m_depasse = Limite::EnTetes;
        return 0;
    }
    const QByteArrayView ligne = QByteArrayView(octets, qsizetype(n)).trimmed();
    if (e->m_attendStatut && !e->m_enTetesFinis) {
        if (qint64(n) > LongueurStatutMax) {
            e->m_depasse = Limite::Statut;
            return 0;
        }
        // "HTTP/1.1 404 Not Found": the code, then the reason when any.
        e->m_attendStatut = false;
        const qsizetype code = ligne.indexOf(' ');
        const qsizetype raison = code < 0 ? -1 : ligne.indexOf(' ', code + 1);
        e->m_statut =
            code < 0 ? 0 : (raison < 0 ? ligne.sliced(code + 1) : ligne.sliced(code + 1, raison - code - 1)).toInt();
        e->m_raison = raison < 0 ? QString() : QString::fromLatin1(ligne.sliced(raison + 1)).trimmed();
    } else if (ligne.isEmpty()) {
        // The end of a header block: the page follows, or after an interim
        // response another status line.
        if (e->m_statut >= 200)
            e->m_enTetesFinis = true;
        else
            e->m_attendStatut = true;
    }
    return n;
}

size_t Echange::surCorps(char* octets, size_t taille, size_t nombre, void* moi)
{
    auto* e = static_cast<Echange*>(moi);
    const size_t n = taille * nombre;
    if (e->m_corps.size() + qint64(n) > TailleMax) {
        e->m_depasse = Limite::Corps;
        return 0;
    }
    e->m_corps.append(octets, qsizetype(n));
    return n;
}

// Called by libcurl while it works, also while bytes keep coming: the time
// is checked there too.
int Echange::surProgres(void* moi, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* e = static_cast<Echange*>(moi);
    if (e->m_echeance.hasExpired())
        e->m_expire = true;
    return e->m_expire ? 1 : 0;
}

// Starts the GET of url (the page, or a redirect within its site) and waits
// for its end or for the time-out.
CURLcode Echange::requete(const QByteArray& url)
{
    if (m_ajoute)
        curl_multi_remove_handle(m_multi, m_facile);
    m_ajoute = false;
    m_corps.clear();
    m_octetsEnTetes = 0;
    m_attendStatut = true;
    m_enTetesFinis = false;
    m_statut = 0;
    m_raison.clear();
    m_fini = false;
    m_code = CURLE_OK;
    const qint64 reste = std::max<qint64>(1, m_echeance.remainingTime());
    curl_easy_setopt(m_facile, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_facile, CURLOPT_TIMEOUT_MS, long(reste));
    curl_easy_setopt(m_facile, CURLOPT_CONNECTTIMEOUT_MS, long(reste));
    if (curl_multi_add_handle(m_multi, m_facile) != CURLM_OK)
        return CURLE_FAILED_INIT;
    m_ajoute = true;
    QTimer fin;
    fin.setSingleShot(true);
    QObject::connect(&fin, &QTimer::timeout, &m_boucle, [this] {
        m_expire = true;
        m_boucle.quit();
    });
    fin.start(int(reste));
    // libcurl asked for a call at once when the transfer was added.
    if (!m_fini && !m_expire)
        m_boucle.exec(QEventLoop::ExcludeUserInputEvents);
    m_minuteurCurl.stop();
    return m_code;
}

Reponse Echange::Lit()
{
    Reponse r;
    static const bool pret = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    m_multi = pret ? curl_multi_init() : nullptr;
    m_facile = m_multi ? curl_easy_init() : nullptr;
    const QString lieu = m_adresse.toDisplayString();
    if (!m_facile) {
        r.erreur = QStringLiteral("%1\n%2").arg(lieu, cause(CURLE_FAILED_INIT, false));
        return r;
    }
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Echange::surSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Echange::surMinuteur);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);

    CURL* c = m_facile;
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L); // each redirect is checked here
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_agent.constData());
    m_enTetes = curl_slist_append(m_enTetes, "Cache-Control: no-cache");
    m_enTetes = curl_slist_append(m_enTetes, "Pragma: no-cache");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, m_enTetes);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, ""); // what libcurl can decode
    // A set proxy, or none, so that libcurl reads no variable of its own.
    // The proxy's answer to a tunnel is not the page's status line.
    curl_easy_setopt(c, CURLOPT_PROXY, m_mandataire.constData());
    curl_easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(TailleMax));
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Echange::surEnTete);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Echange::surCorps);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Echange::surProgres);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // A name lookup still running at the end is left to finish on its own
    // instead of being waited for.
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);

    QByteArray url = m_adresse.toString(QUrl::FullyEncoded).toUtf8();
    QString erreur;
    for (int renvois = 0;; ++renvois) {
        const CURLcode code = requete(url);
        // libcurl refuses a line of the header block longer than it keeps
        // (100 KiB) before it reaches surEnTete.
        if (code == CURLE_OUT_OF_MEMORY && !m_enTetesFinis && m_depasse == Limite::Aucune)
            m_depasse = m_attendStatut ? Limite::Statut : Limite::EnTetes;
        if (m_expire || code == CURLE_OPERATION_TIMEDOUT) {
            erreur = cause(CURLE_OPERATION_TIMEDOUT, false);
            break;
        }
        if (m_depasse == Limite::Corps || code == CURLE_FILESIZE_EXCEEDED) {
            erreur = QStringLiteral("La page dépasse %1 octets.").arg(TailleMax);
            break;
        }
        if (m_depasse == Limite::Statut) {
            erreur = QStringLiteral("La ligne d'état de la réponse dépasse %1 octets.").arg(LongueurStatutMax);
            break;
        }
        if (m_depasse == Limite::EnTetes) {
            erreur = QStringLiteral("Les en-têtes de la réponse dépassent %1 octets.").arg(TailleEnTetesMax);
            break;
        }
        const bool final = m_statut >= 200;
        if (code == CURLE_OK && renvoi(m_statut)) {
            char* vers = nullptr;
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &vers);
            if (vers) {
                const QUrl u(QString::fromUtf8(vers));
                if (!memeSite(u, m_adresse)) {
                    erreur = QStringLiteral("Le serveur renvoie vers une autre adresse (%1), qui n'est pas suivie : "
                                            "seules les pages du site indiqué dans la configuration sont lues.")
                                 .arg(u.toDisplayString());
                    break;
                }
                if (renvois >= RenvoisMax) {
                    erreur = QStringLiteral("Le serveur renvoie d'une adresse à l'autre sans fin.");
                    break;
                }
                url = QByteArray(vers);
                continue;
            }
        }
        if (final && m_statut != 200)
            erreur = QStringLiteral("Le serveur a répondu %1 au lieu de la page.")
                         .arg((QString::number(m_statut) + QLatin1Char(' ') + m_raison).trimmed());
        else if (code != CURLE_OK)
            erreur = cause(code, !m_mandataire.isEmpty());
        else if (!final)
            erreur = QStringLiteral("La réponse n'est pas une page http.");
        break;
    }
    if (!erreur.isEmpty()) {
        r.erreur = QStringLiteral("%1\n%2").arg(lieu, erreur);
        return r;
    }
    r.ok = true;
    r.corps = m_corps;
    return r;
}

// The longest character reference skipped ("&thinsp;", "&#x202F;").
constexpr int LongueurReference = 10;

bool lettreOuChiffre(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool chiffre(const QByteArray& c, qsizetype i) { return i >= 0 && i < c.size() && c.at(i) >= '0' && c.at(i) <= '9'; }

// The number that starts at i, by the grammar digits, then optionally "."
// and digits; none when the text there is more than that (a sign before
// it, a second point, a decimal comma, an exponent).
std::optional<QByteArray> nombreEn(const QByteArray& c, qsizetype i)
{
    if (!chiffre(c, i) || (i > 0 && (c.at(i - 1) == '-' || c.at(i - 1) == '+' || c.at(i - 1) == '.')))
        return std::nullopt;
    qsizetype j = i;
    while (chiffre(c, j))
        ++j;
    if (j < c.size() && c.at(j) == '.' && chiffre(c, j + 1))
        for (++j; chiffre(c, j); ++j) {}
    if (j < c.size()) {
        const char suite = c.at(j);
        if ((suite == '.' || suite == ',') && chiffre(c, j + 1))
            return std::nullopt;
        if ((suite == 'e' || suite == 'E')
            && (chiffre(c, j + 1) || (j + 1 < c.size() && (c.at(j + 1) == '-' || c.at(j + 1) == '+'))))
            return std::nullopt;
    }
    return c.mid(i, j - i);
}

// The value of a number read by that grammar.
double valeur(const QByteArray& nombre) { return QLocale::c().toDouble(QString::fromLatin1(nombre)); }

} // namespace

void FixeDelai(int ms) { g_Delai = ms; }

QString TexteSansAdresse(const QString& site, const QString& page)
{
    const QString fichier = QSettings(Profil::Organisation, Profil::Application).fileName();
    return QStringLiteral("Aucune adresse http ou https valable n'est indiquée pour cette page dans la configuration.\n"
                          "Aucune fenêtre de Tonnelix ne la règle : indiquez le site et la page par les valeurs « %1 » "
                          "et « %2 » du groupe [%3] du fichier\n%4\n(par exemple %1=www.exemple.fr et %2=/taux.html).")
        .arg(site, page, Profil::Config, QDir::toNativeSeparators(fichier));
}

QUrl Adresse(const QString& site, const QString& page)
{
    QString s = site.trimmed();
    if (s.isEmpty())
        return QUrl();
    if (!s.contains(QLatin1String("://")))
        s = QStringLiteral("http://") + s;
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    QString p = page.trimmed();
    if (!p.startsWith(QLatin1Char('/')))
        p = QLatin1Char('/') + p;
    const QUrl u(s + p, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()
        || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return QUrl();
    return u;
}

Reponse Lit(const QUrl& adresse, const QByteArray& agent)
{
    if (!adresse.isValid()) {
        Reponse r;
        r.erreur = QStringLiteral(
            "Aucune adresse http ou https valable n'est indiquée pour cette page dans la configuration.");
        return r;
    }
    Echange e(adresse, agent, g_Delai);
    return e.Lit();
}

std::optional<QString> Dollar(const QByteArray& corps)
{
    const QByteArray cle("US dollar");
    const qsizetype i = corps.indexOf(cle);
    if (i < 0)
        return std::nullopt;
    // The first number after the key in the page's text: its first digit,
    // or its point. A tag ("<td width=\"50\">") or a character reference
    // ("&#160;") is markup, whatever figures it holds.
    qsizetype debut = i + cle.size();
    while (debut < corps.size() && !chiffre(corps, debut) && !(corps.at(debut) == '.' && chiffre(corps, debut + 1))) {
        if (corps.at(debut) == '<') {
            const qsizetype fin = corps.indexOf('>', debut);
            if (fin < 0)
                return std::nullopt;
            debut = fin + 1;
            continue;
        }
        if (corps.at(debut) == '&') {
            qsizetype j = debut + 1;
            while (j < corps.size() && j - debut <= LongueurReference
                   && (lettreOuChiffre(corps.at(j)) || corps.at(j) == '#'))
                ++j;
            if (j < corps.size() && j > debut + 1 && corps.at(j) == ';') {
                debut = j + 1;
                continue;
            }
        }
        ++debut;
    }
    const std::optional<QByteArray> n = nombreEn(corps, debut);
    if (!n || n->size() > LongueurTaux)
        return std::nullopt;
    const double v = valeur(*n);
    if (!(v > 0 && v < 1000))
        return std::nullopt;
    return QString::fromLatin1(*n);
}

QList<QPair<QString, int>> TauxTVA(const QByteArray& corps)
{
    QList<QPair<QString, int>> trouves;
    for (const Pays& p : TablePays) {
        if (!p.cleTelechargement)
            continue;
        const QByteArray cle(p.cleTelechargement);
        const qsizetype i = corps.indexOf(cle);
        if (i < 0)
            continue;
        qsizetype debut = i + cle.size();
        while (debut < corps.size() && corps.at(debut) == ' ')
            ++debut;
        const std::optional<QByteArray> n = nombreEn(corps, debut);
        const double v = n ? valeur(*n) : -1;
        if (!(v >= 0 && v <= 100))
            continue;
        trouves.append({p.tva, int(std::lround(v * 100))});
    }
    return trouves;
}

} // namespace Telechargement
