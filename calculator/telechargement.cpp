#include "calculator/telechargement.h"

#include "calculator/monnaies.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cmath>

namespace Telechargement {

namespace {
int g_Delai = 20000;

QString cause(QNetworkReply::NetworkError e, const QString& texteQt)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Le serveur a refusé la connexion.");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Le serveur est introuvable.");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("Le serveur a fermé la connexion avant la fin de la page.");
    case QNetworkReply::TimeoutError: return QStringLiteral("Le serveur n'a pas répondu à temps.");
    case QNetworkReply::SslHandshakeFailedError: return QStringLiteral("La connexion sécurisée n'a pas pu être établie.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("Le serveur mandataire (proxy) ne répond pas ou refuse la demande.");
    default: return QStringLiteral("Erreur de réseau : %1").arg(texteQt);
    }
}
} // namespace

void FixeDelai(int ms) { g_Delai = ms; }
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
    static const bool proxy = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    (void)proxy;

    QNetworkAccessManager acces;
    QNetworkRequest demande(adresse);
    demande.setHeader(QNetworkRequest::UserAgentHeader, agent);
    demande.setRawHeader("Cache-Control", "no-cache");
    demande.setRawHeader("Pragma", "no-cache");
    demande.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    demande.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply* reponse = acces.get(demande);
    QEventLoop boucle;
    QTimer minuteur;
    minuteur.setSingleShot(true);
    bool expire = false;
    bool tropGrand = false;
    QObject::connect(reponse, &QNetworkReply::readyRead, &boucle, [&] {
        r.corps += reponse->readAll();
        if (r.corps.size() > TailleMax) {
            tropGrand = true;
            reponse->abort();
        }
    });
    QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
    QObject::connect(&minuteur, &QTimer::timeout, &boucle, [&] {
        expire = true;
        reponse->abort();
    });
    minuteur.start(g_Delai);
    if (!reponse->isFinished())
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    minuteur.stop();
    if (!tropGrand && !expire)
        r.corps += reponse->readAll();

    const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString lieu = adresse.toDisplayString();
    if (expire)
        r.erreur = cause(QNetworkReply::TimeoutError, QString());
    else if (tropGrand)
        r.erreur = QStringLiteral("La page dépasse %1 octets.").arg(TailleMax);
    else if (statut.isValid() && statut.toInt() != 200)
        r.erreur = QStringLiteral("Le serveur a répondu %1 %2 au lieu de la page.")
                       .arg(statut.toInt())
                       .arg(reponse->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else if (reponse->error() != QNetworkReply::NoError)
        r.erreur = cause(reponse->error(), reponse->errorString());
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
    const qsizetype i = corps.indexOf("US dollar");
    if (i < 0)
        return std::nullopt;
    const qsizetype point = corps.indexOf('.', i);
    if (point < 0)
        return std::nullopt;
    const QString texte = QString::fromLatin1(corps.mid(point - 1, 6));
    int longueur = 0;
    const double v = ValeurTexte(texte, &longueur);
    if (longueur == 0 || !(v > 0) || !std::isfinite(v))
        return std::nullopt;
    return texte.left(longueur).trimmed();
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
        int longueur = 0;
        const double v = ValeurTexte(QString::fromLatin1(corps.mid(i + cle.size(), 4)), &longueur);
        if (longueur == 0 || !(v >= 0 && v <= 100))
            continue;
        trouves.append({QString::fromLatin1(c.reglage), int(std::lround(v * 100))});
    }
    return trouves;
}

} // namespace Telechargement
