#pragma once

#include "core/dialogue.h"

#include <QString>

class QListWidget;

// The formula picked in "Formules enregistrées", read by the calculator
// page after the dialog ends with OK. Empty at start-up.
extern QString g_FormuleChoisie;

// The stored formulas: section "Formules", values "0" to "999", each a
// formula or empty (a free slot).
namespace FormulesStockees {
inline constexpr int NbPlaces = 1000;
inline constexpr int Pleines = -1;   // every slot holds a formula
inline constexpr int NonEcrite = -2; // the settings could not be written
// Writes the formula into the first free slot; gives its number, or
// Pleines or NonEcrite.
int Stocke(const QString& formule);
QString Lit(int place);
// False when the settings could not be written (the slot keeps its formula).
bool Efface(int place);
} // namespace FormulesStockees

// "Formules enregistrées": the stored formulas in slot order; OK (Enter, a
// double click) picks the current line, the one that shows as chosen, and
// "&Effacer" empties its slot (a line whose slot could not be emptied
// stays, after the box that says so). Each line keeps its slot number, so
// that of two equal formulas the one chosen is the one deleted.
class CDStockFormule : public CDialogue {
    Q_OBJECT
public:
    explicit CDStockFormule(QWidget* parent = nullptr);

    // The text of the box shown when no line is selected.
    static QString TexteSansChoix();

    QListWidget* m_Liste = nullptr; // 1134

public slots:
    void OnOK();
    void OnBnClickedEffacer();
    void OnLbnDblclkListe();

protected:
    bool OnInitDialog() override;
};
