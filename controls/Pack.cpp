#include "controls/Pack.h"
#include "controls/ImageButton.h"
#include "controls/ImageCheckBox.h"
#include "controls/ImageListBox.h"
#include "controls/ImageStringGrid.h"
#include "controls/ImageTrackBar.h"
#include "platform/formfiles/ComponentRegistry.h"

namespace {
template <typename T>
TPackControl Entry(const char* Header, const QString& ToolTip, const QString& WhatsThis)
{
    return {&T::staticMetaObject, QString::fromLatin1(Header), ToolTip, WhatsThis,
            [](TOwnerOrParent Creator) -> TGraphicControl* { return new T(Creator); }};
}
}

const std::vector<TPackControl>& Pack()
{
    static const std::vector<TPackControl> pack {
        Entry<TImageButton>("controls/ImageButton.h", QStringLiteral("Bouton dessiné par des images"),
                            QStringLiteral("Un bouton dessiné par trois images : relâché (pictureUp), enfoncé "
                                           "(pictureDown) et désactivé (pictureDisabled), à leur taille quand "
                                           "autoSize est coché. Un clic gauche donne mousePressed, clicked puis "
                                           "mouseReleased. Décoché, controlEnabled le montre désactivé et le rend "
                                           "sourd aux clics ; enabled, celui de Qt, lui retire seulement la souris.")),
        Entry<TImageCheckBox>("controls/ImageCheckBox.h",
                              QStringLiteral("Case à cocher dessinée par des images, inactive tant que "
                                             "controlEnabled n'est pas coché"),
                              QStringLiteral("Une case à cocher : l'image de la case à gauche (notCheckedPicture, "
                                             "checkedPicture, ou disabledPicture cochée et désactivée), puis une "
                                             "ligne de texte (text) dans textFont, ou dans disabledFont quand elle "
                                             "est désactivée. Une case neuve est inactive tant que controlEnabled "
                                             "n'est pas coché : elle ne répond pas aux clics. Un clic gauche inverse "
                                             "checked, puis donne toggled et clicked. La police de Qt (font) ne sert "
                                             "pas au dessin ; enabled, décoché, lui retire seulement la souris.")),
        Entry<TImageTrackBar>("controls/ImageTrackBar.h",
                              QStringLiteral("Barre de réglage dessinée par des images, désactivée tant que "
                                             "controlEnabled n'est pas coché"),
                              QStringLiteral("Une barre de réglage horizontale : le rail (line), le curseur (track) "
                                             "à la valeur position, et une étiquette par pas de min à max dans "
                                             "labelFont. Un relâchement du bouton place le curseur au pas le plus "
                                             "proche et donne positionChanged. Une barre neuve est dessinée "
                                             "désactivée (lineDisabled, trackDisabled, fontDisabled) tant que "
                                             "controlEnabled n'est pas coché, et suit pourtant la souris. La police "
                                             "de Qt (font) ne sert pas au dessin.")),
        Entry<TImageListBox>("controls/ImageListBox.h", QStringLiteral("Liste dessinée par des images"),
                             QStringLiteral("Une liste : chaque entrée (items) sur le fond background, avec une "
                                            "icône de iconStrip, deux textes dans mainFont et subFont et une case "
                                            "(caseChecked, caseNotChecked) ; une barre de défilement en images "
                                            "quand les entrées dépassent la hauteur. Un clic choisit une entrée et "
                                            "donne selectedChanged. « Modifier les éléments… » édite les entrées.")),
        Entry<TImageStringGrid>("controls/ImageStringGrid.h", QStringLiteral("Grille de textes en lecture seule"),
                                QStringLiteral("Une grille de textes (cells, une rangée par ligne) : les fixedRows "
                                               "premières rangées dans fixedFont sur fixedColor, les autres dans "
                                               "normalFont sur normalColor, une ligne de gridColor sous chaque "
                                               "rangée. « Modifier les éléments… » édite les cellules.")),
    };
    return pack;
}

QString PackPalettePage()
{
    return QStringLiteral("Perso");
}

void RegisterPack()
{
    for (const TPackControl& control : Pack()) {
        const auto create = control.Create;
        TComponentRegistry::RegisterClass(
            QString::fromLatin1(control.Meta->className()),
            [create](TComponent* AOwner) -> TComponent* { return create(AOwner); }, PackPalettePage());
    }
}
