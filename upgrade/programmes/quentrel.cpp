// Quentrel: fills the dishes, estates and wine-type characteristics of a
// cellar upgraded to version 5.00.
#include "upgrade/appmiseajour.h"
#include "upgrade/quentreldlg.h"

class CQuentrelApp : public CAppliMiseAJour {
protected:
    QString Nom() const override { return QStringLiteral("Quentrel"); }
    std::unique_ptr<CDlgMiseAJour> CreeDialogue() override { return std::make_unique<CQuentrelDlg>(); }
};

int main(int argc, char** argv)
{
    CQuentrelApp appli;
    return LanceProgrammeMiseAJour(argc, argv, appli);
}
