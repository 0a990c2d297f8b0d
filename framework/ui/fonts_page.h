// The font page of the current document's options: the fonts its source and
// translation are shown in, each either a chosen font or the preferred font of
// its language ("Use default font").
#pragma once

#include <QStringList>
#include <string>

#include "framework/log_font.h"
#include "framework/ui/property_sheet_base.h"

class FontsPage : public PropertyPageBase {
  public:
    // What the sheet knows: the languages of the pair chosen on its engine
    // page and the fonts to show for them.
    class Owner {
      public:
        virtual ~Owner() = default;
        virtual void GetLanguagesAndFonts(std::string& sourceLanguage, LOGFONTA& sourceFont,
                                          std::string& translationLanguage,
                                          LOGFONTA& translationFont) = 0;
    };

    explicit FontsPage(Owner& owner);

    virtual void SetFonts(const LOGFONTA& source, const LOGFONTA& translation);
    virtual void GetFonts(LOGFONTA& source, LOGFONTA& translation) const;

    void LoadControls() override;
    // The sheet takes the fonts itself.
    void SaveControls() override {}
    void UpdateControls() override;
    // Refreshes when the language pair seen through the sheet changed.
    bool OnSetActive() override;
    void OnCommand(int id) override;

  private:
    struct Side {
        int group;
        int face;
        int size;
        int useDefault;
        std::string language;
        LOGFONTA font;  // all zero: the default-font marker
        QString labelFormat;
    };

    LOGFONTA EffectiveFont(const Side& side) const;
    // The marker when the font is the language's preferred one.
    void Store(Side& side, const LOGFONTA& font);
    void FaceChosen(Side& side);
    void SizeChosen(Side& side);
    void DefaultClicked(Side& side);

    Owner& owner_;
    Side source_;
    Side translation_;
    QStringList families_;
};

// The sizes both size lists offer, in points.
inline constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
