#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

// The rate downloads of the calculator: one GET of a page through Qt
// Network (the system's proxy settings, a fresh copy asked for, a time-out,
// the body kept whole up to a size cap), and the search of the rates in it.
namespace Telechargement {

inline constexpr qint64 TailleMax = 1 << 20; // bytes of a page
// Time allowed for the whole download, 20 s unless a test sets it.
void FixeDelai(int ms);
int Delai();

// The page's address from the settings: the site may carry a scheme
// (http or https, http when none) and a port; the page is its path, with
// a query string when it has one. Invalid when the site is empty or the
// scheme is neither.
QUrl Adresse(const QString& site, const QString& page);

struct Reponse {
    bool ok = false;
    QString erreur;   // in French, naming the cause, when !ok
    QByteArray corps; // the whole body when ok
};
// Runs the GET and waits for its end (or the time-out) in a local event
// loop that takes no user input.
Reponse Lit(const QUrl& adresse, const QByteArray& agent);

// The US dollars for one euro: after "US dollar", the number around the
// first point that follows (at most 6 characters from one before it); only
// a number above 0 counts.
std::optional<QString> Dollar(const QByteArray& corps);

// The VAT keys ("France=") and the settings they fill ("TFR").
struct CleTVA {
    const char* cle;
    const char* reglage;
};
inline constexpr int NbClesTVA = 15;
extern const CleTVA ClesTVA[NbClesTVA];
// Each key found (at its first place): the number in its next 4
// characters, percent x 100 rounded (19.9 gives 1990); keys without a
// number from 0 to 100 are left out.
QList<QPair<QString, int>> TauxTVA(const QByteArray& corps);

} // namespace Telechargement
