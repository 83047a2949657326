#pragma once

#include "core/dialogue.h"

#include <QElapsedTimer>
#include <QString>

class CColorStaticST;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Choix du type d'import": exchanges the cellar with the handheld edition
// through its exchange file (cellar/fichierechange.h). Import mode adds one
// purchase a line of the file, after emptying the cellar when the user asks
// for a total replacement; export mode writes one line a purchase. The
// work starts with the first button; "&Annuler" does nothing.
class CDChoixImport : public CDialogue {
    Q_OBJECT
public:
    enum class Mode { Import, Export };
    Q_ENUM(Mode)
    // The shortest time between two moves of the progress bar.
    static constexpr int IntervalleAvanceMs = 50;

    CDChoixImport(QWidget* parent, const QString& fichier, Mode mode);
    ~CDChoixImport() override;

    const QString& Fichier() const { return m_Fichier; }

    // The dialog's controls (objectName = member name).
    QPushButton* m_BOk = nullptr;
    QPushButton* m_BAnnuler = nullptr;
    QRadioButton* m_RadioAjout = nullptr;
    QRadioButton* m_RadioRemplacement = nullptr;
    CColorStaticST* m_Chemin = nullptr;
    QLabel* m_Titre = nullptr;
    QProgressBar* m_Progression = nullptr;

public slots:
    // The whole import or export. Every road that stops leaves the dialog
    // open and the cellar (or the file) as it was.
    void OnOK();

protected:
    // Captions and controls of the mode.
    bool OnInitDialog() override;

private:
    bool importe();
    bool exporte();
    // The bar at `fait` of `total`, moved a few times a second at most.
    void avance(qint64 fait, qint64 total);

    QString m_Fichier;
    Mode m_Mode;
    QString m_TexteTitre;
    QString m_Requete;
    QElapsedTimer m_DerniereAvance;
};
