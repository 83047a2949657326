#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

// The rate downloads of the calculator: one GET of a page through libcurl
// (the proxy the environment names, a fresh copy asked for, a time-out, hard
// limits on what the server sends), and the search of the rates in it.
namespace Telechargement {

inline constexpr qint64 TailleMax = 1 << 20; // bytes of a page
// What a server may send before the page: its status line, and the whole
// header block (status lines and headers of every response to the one
// request, interim ones included). libcurl itself refuses any one line
// over 100 KiB before it reaches these counts.
inline constexpr qint64 LongueurStatutMax = 1024;
inline constexpr qint64 TailleEnTetesMax = 64 * 1024;
// Redirects followed within the site before the download gives up.
inline constexpr int RenvoisMax = 5;
// Time allowed for the whole download (connection, redirects, headers and
// body), 20 s unless a test sets it.
void FixeDelai(int ms);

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
// The box text when the settings give no valid address: it names the two
// values and the file they are set in.
QString TexteSansAdresse(const QString& site, const QString& page);

// Runs the GET and waits for its end (or the time-out) in a local event
// loop that takes no user input; libcurl is driven from that loop, on this
// thread, and when the function returns the connection is closed and
// nothing of the download runs any more. A redirect is followed only to the
// same scheme, host and port; every cause of a failure is told in French.
Reponse Lit(const QUrl& adresse, const QByteArray& agent);

// The numbers of a page are read by one grammar: digits, then optionally
// "." and digits; a sign, a second point, a decimal comma or an exponent
// makes the text no number.
//
// The US dollars for one euro: the first number after "US dollar" in the
// page's text (the figures of a tag or of a character reference such as
// "&#160;" are markup, not numbers), when it is above 0 and below 1000 and
// fits a rate text.
inline constexpr int LongueurTaux = 29;
std::optional<QString> Dollar(const QByteArray& corps);

// The VAT rates: for each key of the calculator's countries ("France=",
// TablePays) found at its first place, the setting it fills ("TFR") and
// the number right after it (spaces allowed), percent x 100 rounded (19.9
// gives 1990); keys without a number from 0 to 100 are left out.
QList<QPair<QString, int>> TauxTVA(const QByteArray& corps);

} // namespace Telechargement
