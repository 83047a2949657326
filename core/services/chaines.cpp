/*
 * Maps numeric ids to the program's fixed French texts through one hash built on first use, and
 * gives either a whole text or one line of it. Chaine looks an id up in the table. LigneChaine
 * calls Chaine and splits the result on line feeds, so both share the same table and the same rule
 * that an absent id gives an empty text.
 */
#include "core/services/chaines.h"

#include <QHash>
#include <QStringList>

namespace {

// Returns the single table shared by every lookup. The function-local static is built once, on the
// first call, and kept until the program ends, so lookups never rebuild it.
const QHash<int, QString>& table()
{
    // Texts are stored exactly as they are handed out: placeholders such as %lu and %c stay as
    // they are, since Chaine does no substitution. A line feed separates a command's prompt from
    // its tool tip, or the lines of a message. Filter texts end with their separator, so "Fichiers
    // base(*.mdb)|*.mdb|" holds one description and one pattern, each followed by a bar.
    static const QHash<int, QString> t = {
        // Status bar panes and the About box.
        {102, QStringLiteral("Date")},
        {104, QStringLiteral("Time")},
        {105, QStringLiteral("%lu KB Free on %c:")},
        {106, QStringLiteral("Unavailable")},
        {109, QStringLiteral("%lu KB")},
        // Document template.
        {110, QStringLiteral("Tonnelix\n\nCave\n\n\nTonnelix.Document\nTonnelix Document")},
        // File dialog filters ("description|pattern|", the last character is the separator).
        {115, QStringLiteral("Tous Fichiers(*.*)|*.*|")},
        {116, QStringLiteral("Fichiers base(*.mdb)|*.mdb|")},
        {117, QStringLiteral("Fichiers (*bmp)|*.bmp|")},
        // Renaming.
        {233, QStringLiteral("Vous ne pouvez enregistrer cette modif sans donner la nouvelle valeur !")},
        // Commands of the main frame: prompt, then tool tip.
        {228, QStringLiteral("Modifier un cru\nModifier un cru")},
        {229, QStringLiteral("Modifier une Appellation\nModifier une Appellation")},
        {32771, QStringLiteral("Configuration des options générales")},
        {32776, QStringLiteral("Ajouter un cru\nAjoute un cru")},
        {32777, QStringLiteral("Inportation d'un fichier Tonnelix venant d'un PocketPC\nImportation d'un PocketPC")},
        {32780, QStringLiteral("Ajouter une Appellation\nAjoute une appellation")},
        {32787,
         QStringLiteral("Ex&portation d'un fichier Tonnelix PC ver un fichier PocketPC\nExportation vers PocketPC")},
        {32802, QStringLiteral("Visualisation des rangements de votre cave\nVisualisation Cave")},
        {32806, QStringLiteral("Mise à jour du rangement de votre cave\nMAJ Rangement Cave")},
        {32808, QStringLiteral("Rechercher un vin selon des critères\nRechercher un vin selon des critères")},
        {32811, QStringLiteral("Sauvegarde de votre base")},
        {32812, QStringLiteral("Restauration de votre base")},
        {32815, QStringLiteral("Ajouter un plat\nAjoute un Plat")},
        {32816, QStringLiteral("Modifier un plat\nModifier un plat")},
        {32817, QStringLiteral("Ajouter un domaine\nAjoute un domaine")},
        {32818, QStringLiteral("Supprimer un domaine\nSupprimer un domaine")},
        {32831, QStringLiteral("Créer un nouveau type de vin\nAjoute un vin")},
        {32832, QStringLiteral("Modifier un type de vin\nModifier un vin")},
        {32900, QStringLiteral("Liste des vins arrivés en fin de garde\nVins à boire")},
        // Messages of the cellar pages and dialogs.
        {32781, QStringLiteral("Impossible d'écrire l'enregistrement CAVE")},
        {32782, QStringLiteral("Impossible de modifier l'enregistrement CAVE")},
        {32783, QStringLiteral("Votre sortie a été effectuée !\nVoulez vous supprimer vos bouteilles dans votre cave")},
        {32784, QStringLiteral("Information !")},
        {32785, QStringLiteral("Vous ne pouvez enregistrer une entrée vin sans selectionner un vin")},
        {32786, QStringLiteral("Vous ne pouvez enregistrer une entrée vin sans un Nbr de bouteilles")},
        {32788, QStringLiteral("Vous ne pouvez enregistrer une entrée de vin sans un Nbr de bouteilles > à 0")},
        {32789, QStringLiteral("Vous ne pouvez enregistrer une sortie vin sans selectionner un vin")},
        {32790, QStringLiteral("Erreur")},
        {32791, QStringLiteral("Vous ne pouvez enregistrer une sortie vin qui dépasse votre stock")},
        {32792, QStringLiteral("Vous ne pouvez enregistrer une sortie vin sans un Nbr de bouteilles > à 0")},
        {32793, QStringLiteral("Impossible de modifier l'enregistrement CAVE")},
        {32795, QStringLiteral("Vous ne pouvez supprimer un vin sans le selectionner ")},
        {32796, QStringLiteral("Impossible de supprimer l'enregistrement CAVE")},
        {32797, QStringLiteral("Votre suppression a été effectuée !")},
        {32798, QStringLiteral("Confirmer vous la suppression ?")},
        {32799, QStringLiteral("Attention !")},
        {32800, QStringLiteral("Vous devez pour mettre à jour\nsélectionner un vin dans la liste")},
        {32801,
         QStringLiteral("Votre entrée a été effectué !\nVoulez vous positionner vos bouteilles dans votre cave")},
        {32803, QStringLiteral("Rangement de la cave en VISUALISATION")},
        {32804, QStringLiteral("Si vous changez de Casier sans enregistrer vous perdrez vos modifs\nEnregistrer ?")},
        {32805, QStringLiteral("Vous ne pouvez enregistrer une sortie vin sans un Nbr de bouteilles")},
        {32809,
         QStringLiteral("Vous ne pouvez modifier des données d'un vin \nsans l'avoir préalablement selectionné !")},
        {32813, QStringLiteral("Votre base à été restaurer !")},
        {32814, QStringLiteral("Vous avez ranger toutes les bouteilles de ce vin !")},
        // The class library's strings.
        {57344, QStringLiteral("Tonnelix")},
        {57606, QStringLiteral("Choisir l'imprimante et le format du papier\nConfiguration de l'impression")},
        {57607, QStringLiteral("Imprimer la liste des vins de la cave\nImprimer (Ctrl+P)")},
        {57609, QStringLiteral("Voir la liste des vins telle qu'elle sera imprimée\nAperçu avant impression")},
        {57664, QStringLiteral("Version du programme et de la base\nA propos de Tonnelix")},
        {57665, QStringLiteral("Quitter Tonnelix\nQuitter")},
        {57667, QStringLiteral("Ouvrir le guide de Tonnelix\nRubriques de l'aide")},
        {57669,
         QStringLiteral("Aide sur une zone de la fenêtre : cliquez ensuite sur la zone\nAide contextuelle (Maj+F1)")},
        {57670, QStringLiteral("Ouvrir le guide de Tonnelix\nAide (F1)")},
        {57671, QStringLiteral("Ouvrir le guide de Tonnelix\nAide")},
        {59137, QStringLiteral("MAJ")},
        {59138, QStringLiteral("NUM")},
        {59139, QStringLiteral("DEFIL")},
        {59392, QStringLiteral("Afficher ou masquer la barre d'outils\nBarre d'outils")},
        {59393, QStringLiteral("Afficher ou masquer la barre d'état\nBarre d'état")},
    };
    return t;
}

} // namespace

// QHash::value gives a default-constructed, empty QString for an id not in the table, so an
// unknown id shows as an empty text rather than failing.
QString Chaine(int id) { return table().value(id); }

QString LigneChaine(int id, int ligne) { return Chaine(id).split(QLatin1Char('\n')).value(ligne); }
