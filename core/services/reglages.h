#pragma once

#include <QLatin1String>

// Every value name of the program's settings, with the feature that owns it,
// so that no two features share a name (checked below, at compile time).
// Section "Config" unless said. Each name converts by itself to the QString
// that the settings' functions take.
namespace Reglages {

// Application core
inline constexpr QLatin1String Base{"Base"};                // path of the cellar file
inline constexpr QLatin1String VersionBase{"Version Base"}; // state of the schema upgrade chain
inline constexpr QLatin1String Trace{"Trace"};              // 1: write the trace log
inline constexpr QLatin1String Couleur{"Couleur"};          // tree background, 0..3
inline constexpr QLatin1String SiteQuenbry{"SiteQuenbry"};  // the maker's web page (About box)

// Racks: "Casier" + rack number ("Casier7"), "CC-RR"
inline constexpr QLatin1String PrefixeCasier{"Casier"};

// Currency calculator, each name with the default its readers take (the
// settings dialog shows rates of its own where the seven have none)
inline constexpr QLatin1String Dollar{"Dollar"};     // US dollars for one euro
inline constexpr QLatin1String DollarDefaut{"0"};    // none known
inline constexpr QLatin1String NDecimal{"NDecimal"}; // decimals shown, 0..10
inline constexpr int NDecimalDefaut = 2;
inline constexpr QLatin1String ArrondiEuro{"ArrondiEuro"}; // "Appliquer l'arrondi", 0 or 1
inline constexpr int ArrondiEuroDefaut = 0;
// VAT rates of the calculator's countries, in hundredths of a percent
// (1960 = 19.60 %), written by the VAT-rate download; 0 until then.
inline constexpr int TvaDefaut = 0;
inline constexpr QLatin1String TvaAllemagne{"TAL"};
inline constexpr QLatin1String TvaAutriche{"TAU"};
inline constexpr QLatin1String TvaBelgique{"TBE"};
inline constexpr QLatin1String TvaEspagne{"TES"};
inline constexpr QLatin1String TvaFinlande{"TFI"};
inline constexpr QLatin1String TvaFrance{"TFR"};
inline constexpr QLatin1String TvaItalie{"TIL"};
inline constexpr QLatin1String TvaIrlande{"TIR"};
inline constexpr QLatin1String TvaLuxembourg{"TLU"};
inline constexpr QLatin1String TvaPaysBas{"TPA"};
inline constexpr QLatin1String TvaPortugal{"TPO"};
inline constexpr QLatin1String TvaRoyaumeUni{"TRU"};
inline constexpr QLatin1String TvaDanemark{"TDA"};
inline constexpr QLatin1String TvaSuede{"TSU"};
inline constexpr QLatin1String TvaGrece{"TGR"};
// Currency settings dialog: the rates of six more currencies for one euro
inline constexpr QLatin1String Yen{"Yen"};
inline constexpr QLatin1String DollarCanadien{"DollarCana"};
inline constexpr QLatin1String Livre{"livre"};
inline constexpr QLatin1String FrancSuisse{"FrancSUISSE"};
inline constexpr QLatin1String DollarAustralien{"Australian"};
inline constexpr QLatin1String Rand{"African"}; // South Africa
// Dollar-rate download: host and page (a scheme and a port allowed)
inline constexpr QLatin1String Site{"Site"};
inline constexpr QLatin1String Page{"Page"};
// VAT-rate download: host and page
inline constexpr QLatin1String SiteTVA{"SiteTVA"};
inline constexpr QLatin1String PageTVA{"PageTVA"};
// Stored formulas live in section "Formules", values "0" to "999".

namespace Verification {

// Every name above: a new one goes here too.
inline constexpr QLatin1String Tous[] = {
    Base,        VersionBase,    Trace,       Couleur,     SiteQuenbry,      PrefixeCasier, Dollar,    NDecimal,
    ArrondiEuro, TvaAllemagne,   TvaAutriche, TvaBelgique, TvaEspagne,       TvaFinlande,   TvaFrance, TvaItalie,
    TvaIrlande,  TvaLuxembourg,  TvaPaysBas,  TvaPortugal, TvaRoyaumeUni,    TvaDanemark,   TvaSuede,  TvaGrece,
    Yen,         DollarCanadien, Livre,       FrancSuisse, DollarAustralien, Rand,          Site,      Page,
    SiteTVA,     PageTVA,
};

constexpr char minuscule(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// a begins with b, whatever the case of the letters: "Livre" and "livre"
// are one name to a settings store that ignores case.
constexpr bool commencePar(QLatin1String a, QLatin1String b)
{
    if (a.size() < b.size())
        return false;
    for (qsizetype i = 0; i < b.size(); ++i)
        if (minuscule(a.data()[i]) != minuscule(b.data()[i]))
            return false;
    return true;
}

// No two names are one, and none is a rack's ("Casier" and its number).
constexpr bool nomsDistincts()
{
    int prefixes = 0;
    for (QLatin1String a : Tous) {
        prefixes += commencePar(a, PrefixeCasier);
        int memes = 0;
        for (QLatin1String b : Tous)
            memes += a.size() == b.size() && commencePar(a, b);
        if (memes != 1)
            return false;
    }
    return prefixes == 1;
}

} // namespace Verification

static_assert(Verification::nomsDistincts(), "two features share a setting name");

} // namespace Reglages
