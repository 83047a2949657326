#pragma once

#include "core/dialogue.h"

#include <QImage>
#include <QString>

class QLineEdit;
class QPushButton;
class CadreMoniteur;
class EcranImage;

// The path of the image last confirmed with "Enregistrer" in the wine image
// dialog; the page that stores it into a purchase empties it. Each run of
// the dialog starts it empty, so that it only ever holds a path the user
// chose for the purchase at hand.
extern QString g_CheminImage;

// "Ajout d'une image au vin": lets the user choose the bitmap of a wine
// (Mode::Choix) or shows the one stored with a purchase
// (Mode::Visualisation). It writes nothing in the database: the path chosen goes
// back through g_CheminImage.
class CDImage : public CDialogue {
    Q_OBJECT
public:
    enum class Mode { Choix, Visualisation };
    Q_ENUM(Mode)
    // Longest path the purchase's column holds.
    enum { LongueurMaxChemin = 255 };

    CDImage(QWidget* parent, Mode mode, const QString& cleAchat);
    ~CDImage() override;

    // The purchase's stored path: true when there is one.
    virtual bool OnRecherche();
    // Loads the bitmap file as the wine's picture.
    bool ChargeImage(const QString& chemin);

    const QString& Chemin() const { return m_Chemin; }
    // Whether the last load of a wine picture succeeded (any dialog).
    static bool ImageChargee() { return s_ImageChargee; }
    const QImage& Image() const { return m_Image; }

public slots:
    void OnBnClickedBapercu();
    void OnBnClickedBparcourir();
    void OnBnClickedOk();

protected:
    // Captions and buttons of the mode, the stored path, the picture. In
    // show mode, a purchase without image whose owner does not want one
    // ends the dialog before it shows (Accepted).
    bool OnInitDialog() override;

private:
    void modeChoix(const QString& titre);

    Mode m_Mode;
    QString m_CleAchat;
    QString m_Chemin;
    QString m_Requete;
    QImage m_Image;
    static bool s_ImageChargee;

    QLineEdit* m_EditChemin = nullptr;
    QPushButton* m_BParcourir = nullptr;
    QPushButton* m_BApercu = nullptr;
    QPushButton* m_BEnregistrer = nullptr;
    QPushButton* m_BAnnuler = nullptr;
    CadreMoniteur* m_Cadre = nullptr;
    EcranImage* m_Ecran = nullptr;
};
