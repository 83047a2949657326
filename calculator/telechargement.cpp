#include "calculator/telechargement.h"

#include "core/db/profil.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <cmath>

namespace Telechargement {

namespace {
int g_Delai = 20000;

// Every cause told in French; Qt's own texts are English.
QString cause(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Le serveur a refusé la connexion.");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Le serveur est introuvable.");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("Le serveur a fermé la connexion avant la fin de la page.");
    case QNetworkReply::TimeoutError: return QStringLiteral("Le serveur n'a pas répondu à temps.");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("La connexion sécurisée n'a pas pu être établie.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("Le réseau n'est pas disponible.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("Le serveur mandataire (proxy) ne répond pas ou refuse la demande.");
    case QNetworkReply::TooManyRedirectsError: return QStringLiteral("Le serveur renvoie d'une adresse à l'autre sans fin.");
    case QNetworkReply::InsecureRedirectError: return QStringLiteral("Le serveur renvoie vers une adresse non sécurisée.");
    case QNetworkReply::AuthenticationRequiredError: return QStringLiteral("Le serveur demande un nom d'utilisateur et un mot de passe.");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolFailure: return QStringLiteral("La réponse du serveur est mal formée ou n'a pas pu être décodée.");
    default: return QStringLiteral("Erreur de réseau (code %1).").arg(int(e));
    }
}

// The port of an address, its scheme's when it names none.
int port(const QUrl& u) { return u.port(u.scheme() == QLatin1String("https") ? 443 : 80); }

// Kept for the whole run: a manager that goes away waits for its network
// thread, which a download cut short may still keep busy.
QNetworkAccessManager& acces()
{
    static QNetworkAccessManager* m = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return new QNetworkAccessManager(QCoreApplication::instance());
    }();
    return *m;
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
        for (++j; chiffre(c, j); ++j) {
        }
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

QString TexteSansAdresse(const char* site, const char* page)
{
    const QString fichier = QSettings(QString::fromLatin1(Profil::Organisation), QString::fromLatin1(Profil::Application)).fileName();
    return QStringLiteral("Aucune adresse http ou https valable n'est indiquée pour cette page dans la configuration.\n"
                          "Aucune fenêtre de Tonnelix ne la règle : indiquez le site et la page par les valeurs « %1 » "
                          "et « %2 » du groupe [%3] du fichier\n%4\n(par exemple %1=www.exemple.fr et %2=/taux.html).")
        .arg(QString::fromLatin1(site), QString::fromLatin1(page), QString::fromLatin1(Profil::Config),
             QDir::toNativeSeparators(fichier));
}
int Delai() { return g_Delai; }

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
    if (!u.isValid() || u.host().isEmpty() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return QUrl();
    return u;
}

Reponse Lit(const QUrl& adresse, const QByteArray& agent)
{
    Reponse r;
    if (!adresse.isValid()) {
        r.erreur = QStringLiteral("Aucune adresse http ou https valable n'est indiquée pour cette page dans la configuration.");
        return r;
    }
    QNetworkRequest demande(adresse);
    demande.setHeader(QNetworkRequest::UserAgentHeader, agent);
    demande.setRawHeader("Cache-Control", "no-cache");
    demande.setRawHeader("Pragma", "no-cache");
    demande.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    demande.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect is followed only within the host, scheme and port of the
    // setting.
    demande.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    demande.setMaximumRedirectsAllowed(5);

    QNetworkReply* reponse = acces().get(demande);
    QEventLoop boucle;
    QTimer minuteur;
    minuteur.setSingleShot(true);
    bool expire = false;
    bool tropGrand = false;
    QUrl ailleurs;
    QObject::connect(reponse, &QNetworkReply::redirected, &boucle, [&](const QUrl& vers) {
        const QUrl u = reponse->url().resolved(vers);
        if (u.scheme() == adresse.scheme() && u.host().compare(adresse.host(), Qt::CaseInsensitive) == 0
            && port(u) == port(adresse)) {
            emit reponse->redirectAllowed();
            return;
        }
        ailleurs = u;
        reponse->abort();
        boucle.quit();
    });
    QObject::connect(reponse, &QNetworkReply::readyRead, &boucle, [&] {
        r.corps += reponse->readAll();
        if (r.corps.size() > TailleMax) {
            tropGrand = true;
            reponse->abort();
        }
    });
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    // The time-out covers the whole exchange, the headers included: at its
    // end the wait stops at once, whatever the network thread is at.
    QObject::connect(&minuteur, &QTimer::timeout, &boucle, [&] {
        expire = true;
        reponse->abort();
        boucle.quit();
    });
    minuteur.start(g_Delai);
    if (!reponse->isFinished())
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    minuteur.stop();
    QObject::disconnect(reponse, nullptr, &boucle, nullptr);
    if (!tropGrand && !expire && ailleurs.isEmpty())
        r.corps += reponse->readAll();

    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString lieu = adresse.toDisplayString();
    if (expire)
        r.erreur = cause(QNetworkReply::TimeoutError);
    else if (!ailleurs.isEmpty())
        r.erreur = QStringLiteral("Le serveur renvoie vers une autre adresse (%1), qui n'est pas suivie : seules les "
                                  "pages du site indiqué dans la configuration sont lues.")
                       .arg(ailleurs.toDisplayString());
    else if (tropGrand)
        r.erreur = QStringLiteral("La page dépasse %1 octets.").arg(TailleMax);
    else if (statut.isValid() && statut.toInt() != 200)
        r.erreur = QStringLiteral("Le serveur a répondu %1 %2 au lieu de la page.")
                       .arg(statut.toInt())
                       .arg(reponse->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else if (reponse->error() != QNetworkReply::NoError)
        r.erreur = cause(reponse->error());
    else if (!statut.isValid())
        r.erreur = QStringLiteral("La réponse n'est pas une page http.");
    reponse->deleteLater();
    if (!r.erreur.isEmpty()) {
        r.erreur = QStringLiteral("%1\n%2").arg(lieu, r.erreur);
        r.corps.clear();
        return r;
    }
    r.ok = true;
    return r;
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

const CleTVA ClesTVA[NbClesTVA] = {
    {"Belgique=", "TBE"}, {"Allemagne=", "TAL"}, {"Italie=", "TIL"},   {"France=", "TFR"},   {"Espagne=", "TES"},
    {"Finlande=", "TFI"}, {"Irlande=", "TIR"},   {"Luxembourg=", "TLU"}, {"Pays-Bas=", "TPA"}, {"Portugal=", "TPO"},
    {"Autriche=", "TAU"}, {"Danemark=", "TDA"},  {"Royaume-Uni=", "TRU"}, {"Suede=", "TSU"},  {"Grece=", "TGR"},
};

QList<QPair<QString, int>> TauxTVA(const QByteArray& corps)
{
    QList<QPair<QString, int>> trouves;
    for (const CleTVA& c : ClesTVA) {
        const QByteArray cle(c.cle);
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
        trouves.append({QString::fromLatin1(c.reglage), int(std::lround(v * 100))});
    }
    return trouves;
}

} // namespace Telechargement
