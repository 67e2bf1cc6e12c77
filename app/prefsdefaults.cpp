// The defaults of the stored preferences.
#include "app/mainapp.h"

void Main::Prefs_SetDefaults()
{
    Prefs_FileVersion = 2;
    Prefs_CheckForUpdatesAtLaunch = -1;
    Prefs_LastUpdateCheckDate = 0;
    Prefs_PrinterSettings.clear();
    // No stored place: a new window goes where the placement rule puts it.
    Prefs_Window_Left = 0;
    Prefs_Window_Top = 0;
    Prefs_Window_Width = 0;
    Prefs_Window_Height = 0;
    Prefs_KnowledgeBaseWindow_Top = 0;
    Prefs_KnowledgeBaseWindow_Left = 0;
    Prefs_KnowledgeBaseWindow_Width = 0;
    Prefs_KnowledgeBaseWindow_Height = 0;
    Prefs_KnowledgeBaseWindow_Splitter_Top = 0;
    Prefs_Numbers_UseThousandsSeparator = 1;
    Prefs_Numbers_DisplayDecimalPlaces = 2;
    Prefs_Numbers_DisplayCurrencySymbol = 0;
    Prefs_Numbers_CurrencySymbol.clear();
    Prefs_Numbers_SymbolPosition = 0;
    Prefs_DefaultPeriod = 2;
    Prefs_DefaultInterestType = 0;
    Prefs_DefaultCompounding = 3;
}
