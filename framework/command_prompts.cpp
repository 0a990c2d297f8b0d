#include "framework/command_prompts.h"

#include <algorithm>
#include <span>

#include "framework/common_prefs.h"

namespace {

struct Prompt {
    int first;
    int last;  // ids stand for run-time lists (dictionaries, bookmarks ...)
    const char16_t* english;
    const char16_t* japanese;
};

constexpr Prompt kEditorPrompts[] = {
    {5001, 5001,
     u"Export the text displayed in the current view, in the format displayed in the current "
     u"view\nExport",
     u"現在のビューに表示されているテキストを、表示されている形式でエクスポートします\nエクスポー"
     u"ト"},
    {5002, 5002,
     u"Undo all changes since the last time the file was saved by re-reading it from the "
     u"disk\nRevert",
     u"ファイルをディスクから読み直し、前回の保存以降の変更をすべて取り消します\n元に戻す"},
    {5005, 5005,
     u"Translate the selected text (first marking it as 'Needs Machine Translation')\nTranslate "
     u"Selection",
     u"選択したテキストを翻訳します ('機械翻訳が必要' に設定してから)\n選択範囲を翻訳"},
    {5006, 5006,
     u"Translate all the untranslated (sentence properties 'Needs Machine Translation') text in "
     u"this document\nTranslate Remaining",
     u"この文書の未翻訳 (文のプロパティが '機械翻訳が必要') "
     u"のテキストをすべて翻訳します\n残りを翻訳"},
    {5007, 5007, u"Stop the translation on this document\nStop Translation",
     u"この文書の翻訳を中止します\n翻訳の中止"},
    {5008, 5008, u"Display the Fuzzy Translation Dialog\nFuzzy Translation",
     u"あいまい翻訳ダイアログを表示します\nあいまい翻訳"},
    {5009, 5009,
     u"Show the VadoVided window, which shows the selected translations re-translated back to "
     u"their source language\nShow VadoVided Window",
     u"選択した訳文を原文の言語に翻訳し直して表示する VadoVided ウィンドウを表示します\nVadoVided "
     u"ウィンドウの表示"},
    {5010, 5010, u"Edit the translation options for the current document\nTranslation Options",
     u"現在の文書の翻訳オプションを編集します\n翻訳オプション"},
    {5011, 5011,
     u"Edit the list of dictionaries used for the current document\nDictionaries Options",
     u"現在の文書で使う辞書の一覧を編集します\n辞書オプション"},
    {5012, 5012,
     u"Edit the input-text-related translation options for the current document\nInput Options",
     u"現在の文書の入力テキストに関する翻訳オプションを編集します\n入力オプション"},
    {5013, 5013,
     u"Edit the learning-related translation options for the current document\nLearning Options",
     u"現在の文書の学習に関する翻訳オプションを編集します\n学習オプション"},
    {5014, 5014,
     u"Edit the output-text-related translation options for the current document\nOutput Options",
     u"現在の文書の出力テキストに関する翻訳オプションを編集します\n出力オプション"},
    {5015, 5015,
     u"Edit the speed-related translation options for the current document\nSpeed Options",
     u"現在の文書の速度に関する翻訳オプションを編集します\n速度オプション"},
    {5016, 5016,
     u"Adjust the TMA/Fuzzy Translation options for the current document\nFuzzy Translation "
     u"Options",
     u"現在の文書の TMA/あいまい翻訳のオプションを調整します\nあいまい翻訳オプション"},
    {5017, 5017,
     u"Edit the markup-related translation options for the current document\nMarkup Options",
     u"現在の文書のマークアップに関する翻訳オプションを編集します\nマークアップオプション"},
    {5018, 5018, u"Toggle text or HTML mode\nToggle text or HTML mode",
     u"テキストモードと HTML モードを切り替えます\nテキスト/HTML モードの切り替え"},
    {5019, 5019, u"Use or not use pre-edit file on translation\nToggle use pre-edit file",
     u"翻訳で前編集ファイルを使うかどうかを切り替えます\n前編集ファイルの使用の切り替え"},
    {5020, 5020, u"Use or not use post-edit file on translation\nToggle use post-edit file",
     u"翻訳で後編集ファイルを使うかどうかを切り替えます\n後編集ファイルの使用の切り替え"},
    {5100, 5100, u"Export the text.\nExport",
     u"原文だけをエクスポートします。\n原文のエクスポート"},
    {5101, 5101, u"Export the text.\nExport",
     u"訳文だけをエクスポートします。\n訳文のエクスポート"},
    {5102, 5102, u"Export the text.\nExport",
     u"原文と訳文を左右に並べてエクスポートします。\n左右対訳のエクスポート"},
    {5103, 5103, u"Export the text.\nExport",
     u"原文と訳文を上下に並べてエクスポートします。\n上下対訳のエクスポート"},
    {6001, 6001, u"Find the specified text\nFind", u"指定した文字列を検索します\n検索"},
    {6002, 6002, u"Find the next occurrence of the current Find String\nFind Again",
     u"現在の検索文字列の次の位置を検索します\n次を検索"},
    {6003, 6003, u"Enter the selected text as the current Find String\nEnter Selection Find",
     u"選択したテキストを検索文字列にします\n選択範囲を検索文字列に"},
    {6004, 6004, u"Replace the specified string with a given replacement string\nReplace",
     u"指定した文字列を置換文字列で置き換えます\n置換"},
    {6005, 6005, u"Lock selected sentences\nLock Sentences",
     u"選択した文をロックします\n文のロック"},
    {6006, 6006, u"Unlock selected sentences\nUnlock Sentences",
     u"選択した文のロックを解除します\n文のロック解除"},
    {6101, 6101, u"Show or hide the Toolbar\nToggle ToolBar",
     u"ツールバーの表示/非表示を切り替えます\nツールバーの表示切り替え"},
    {6102, 6102, u"Customize General Toolbar\nCustomize General Toolbar",
     u"標準ツールバーをカスタマイズします\n標準ツールバーのカスタマイズ"},
    {6103, 6103, u"Show or hide the Toolbar\nToggle ToolBar",
     u"ツールバーの表示/非表示を切り替えます\nツールバーの表示切り替え"},
    {6104, 6104, u"Customize Translation Toolbar\nCustomize Translation Toolbar",
     u"翻訳ツールバーをカスタマイズします\n翻訳ツールバーのカスタマイズ"},
    {10233, 10233, u"Show or hide the File Toolbar\nToggle File ToolBar",
     u"ファイルツールバーの表示/非表示を切り替えます\nファイルツールバーの表示切り替え"},
    {10234, 10234, u"Show or hide the Edit Toolbar\nToggle Edit ToolBar",
     u"編集ツールバーの表示/非表示を切り替えます\n編集ツールバーの表示切り替え"},
    {10235, 10235,
     u"Show or hide the Translation Options Toolbar\nToggle Translation Options ToolBar",
     u"翻訳オプションツールバーの表示/"
     u"非表示を切り替えます\n翻訳オプションツールバーの表示切り替え"},
    {10236, 10236, u"Show or hide the Translation Toolbar\nToggle Translation ToolBar",
     u"翻訳ツールバーの表示/非表示を切り替えます\n翻訳ツールバーの表示切り替え"},
    {10237, 10237, u"Show or hide the PreEdit Toolbar\nToggle PreEdit ToolBar",
     u"前編集ツールバーの表示/非表示を切り替えます\n前編集ツールバーの表示切り替え"},
    {10238, 10238, u"Show or hide the PostEdit Toolbar\nToggle PostEdit ToolBar",
     u"後編集ツールバーの表示/非表示を切り替えます\n後編集ツールバーの表示切り替え"},
    {10239, 10239, u"Show or hide the Find Toolbar\nToggle Find ToolBar",
     u"検索ツールバーの表示/非表示を切り替えます\n検索ツールバーの表示切り替え"},
    {10240, 10240, u"Show or hide the View Toolbar\nToggle View ToolBar",
     u"表示ツールバーの表示/非表示を切り替えます\n表示ツールバーの表示切り替え"},
    {24111, 24111, u"Show the Undefined Words Dialog\nShow Undefined Words dialog",
     u"未定義語ダイアログを表示します\n未定義語ダイアログの表示"},
    {24112, 24112,
     u"Show the error log window, which shows messages from the Translation Engine\nShow Error Log",
     u"翻訳エンジンからのメッセージを表示するエラーログウィンドウを表示します\nエラーログの表示"},
    {24113, 24113,
     u"Show the VadoVided window, which shows the selected translations re-translated back to "
     u"their source language\nShow VadoVided Window",
     u"選択した訳文を原文の言語に翻訳し直して表示する VadoVided ウィンドウを表示します\nVadoVided "
     u"ウィンドウの表示"},
    {24114, 24114, u"Close the current window\nClose Window",
     u"現在のウィンドウを閉じます\nウィンドウを閉じる"},
    {24115, 24115, u"Close all open windows\nClose All Windows",
     u"開いているウィンドウをすべて閉じます\nすべてのウィンドウを閉じる"},
    {24116, 24116, u"Activate the Next window in the window list\nNext Window",
     u"ウィンドウ一覧の次のウィンドウをアクティブにします\n次のウィンドウ"},
    {24117, 24117, u"Activate the Previous window in the window list\nPrevious Window",
     u"ウィンドウ一覧の前のウィンドウをアクティブにします\n前のウィンドウ"},
    {24119, 24119, u"Toggle the currently active text pane (in Side-by-Side mode)\nToggle Pane",
     u"アクティブなテキストペインを切り替えます (左右対訳表示)\nペインの切り替え"},
    {24120, 24120,
     u"Show the Dictionary Browser window, which lets you find and edit dictionary entries\nShow "
     u"Dictionary Browser",
     u"辞書の見出し語を検索、編集できる辞書ブラウザウィンドウを表示します\n辞書ブラウザの表示"},
    {24121, 24121,
     u"Show the alternate sentence window, which lets you see and choose alternate translations of "
     u"the selected sentence\nShow Alternate Sentence",
     u"選択した文の別の訳を表示して選べる別訳文ウィンドウを表示します\n別訳文の表示"},
    {24122, 24122,
     u"Show the Fuzzy Translation Dialog window, which lets you find and edit translation memory "
     u"entries\nShow Fuzzy Match Window",
     u"翻訳メモリの項目を検索、編集できるあいまい翻訳ダイアログを表示します\nあいまい一致ウィンドウ"
     u"の表示"},
    {25111, 25111, u"Displays a Tip of the Day", u"今日のヒントを表示します"},
    {30001, 30001,
     u"Find the next undefined, or misspelled word (after the selection, and wrapping)\nFind Next "
     u"Undefined Word",
     u"次の未定義語またはつづりの誤った語を検索します "
     u"(選択範囲の後から、末尾で先頭に戻って)\n次の未定義語を検索"},
    {30002, 30002,
     u"Find the next undefined, or misspelled word (after the selection, and wrapping)\nFind Next "
     u"Undefined Word",
     u"未定義語スキャナで次の未定義語またはつづりの誤った語を検索します "
     u"(選択範囲の後から、末尾で先頭に戻って)\n次の未定義語を検索 (スキャナ)"},
    {30003, 30003,
     u"Find the all undefined, or misspelled word (after the selection, and wrapping)\nFind All "
     u"Undefined Word",
     u"未定義語またはつづりの誤った語をすべて検索します "
     u"(選択範囲の後から、末尾で先頭に戻って)\nすべての未定義語を検索"},
    {30004, 30004,
     u"Show or Hide (toggle) user set POS (Part of Speech) settings for the current "
     u"sentence\nShow/Hide POS",
     u"現在の文でユーザーが設定した品詞の表示/非表示を切り替えます\n品詞の表示/非表示"},
    {30100, 30100, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を設定します\n品詞の設定"},
    {30101, 30101,
     u"Remove all user-specified POS settings from the selected text, letting the translation "
     u"engine determine them automaticaly\nAutomatic POS",
     u"選択したテキストからユーザー指定の品詞設定をすべて取り除き、翻訳エンジンに自動で決めさせます"
     u"\n品詞の自動設定"},
    {30102, 30102, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を名詞に設定します\n名詞"},
    {30103, 30103, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を動詞に設定します\n動詞"},
    {30104, 30104, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を形容詞に設定します\n形容詞"},
    {30105, 30105, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を副詞に設定します\n副詞"},
    {30106, 30106, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を助動詞に設定します\n助動詞"},
    {30107, 30107, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストの品詞を接続詞に設定します\n接続詞"},
    {30108, 30108, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストをひとまとまりに設定します\nグループ"},
    {30109, 30109, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストを名詞句に設定します\n名詞句"},
    {30110, 30110, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストを動詞句に設定します\n動詞句"},
    {30111, 30111, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストを形容詞句に設定します\n形容詞句"},
    {30112, 30112, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストを副詞句に設定します\n副詞句"},
    {30113, 30113, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストを前置詞句に設定します\n前置詞句"},
    {30114, 30114, u"Set the part of speech for the selected text\nSet POS",
     u"選択したテキストを原語のまま残すように設定します\n原語のまま"},
    {30301, 30398, u"Add the selected word to the given User Dictionary\nAdd Word to UD",
     u"選択した語を指定したユーザー辞書に登録します\nユーザー辞書に登録"},
    {30401, 30498, u"Add the selected sentences to the given TMA\nAdd to TMA",
     u"選択した文を指定した TMA に追加します\nTMA に追加"},
    {30500, 30500, u"Load Translation Style Manager\nLoad Translation Style Manager",
     u"翻訳スタイルマネージャを起動します\n翻訳スタイルマネージャの起動"},
    {30501, 30501, u"Show the detailed properties of the selected sentence(s)\nSentence Properties",
     u"選択した文の詳しいプロパティを表示します\n文のプロパティ"},
    {30502, 30502,
     u"Recheck the selected sentences to see where the sentence ends should be\nRecheck Sentence "
     u"Ends",
     u"選択した文の文末の位置を調べ直します\n文末の再チェック"},
    {30503, 30503, u"Open user sentence end file\nOpen user sentence end file",
     u"ユーザー文末ファイルを開きます\nユーザー文末ファイルを開く"},
    {30504, 30504, u"Set the sentence end at the end of the selected portion",
     u"選択した部分の末尾に文末を設定します\n文末の設定"},
    {30505, 30505, u"Remove the sentence end(s) of the selected sentence(s)",
     u"選択した文の文末を取り除きます\n文末の削除"},
    {30506, 30506, u"Mark Translate as Source\nMark Translate as Source",
     u"原文のまま訳すように設定します\n原文のまま訳す"},
    {30508, 30508, u"Post-edit the selected sentences\nPost-edit the selected sentences",
     u"選択した文を後編集します\n選択した文の後編集"},
    {30509, 30509, u"Open post-edit file\nOpen post-edit file",
     u"後編集ファイルを開きます\n後編集ファイルを開く"},
    {30510, 30510, u"Pre-edit the selected sentences\nPre-edit the selected sentences",
     u"選択した文を前編集します\n選択した文の前編集"},
    {30511, 30511, u"Open pre-edit file\nOpen pre-edit file",
     u"前編集ファイルを開きます\n前編集ファイルを開く"},
    {30601, 30698, u"Edit the given User Dictionary\nEdit User Dictionary",
     u"指定したユーザー辞書を編集します\nユーザー辞書の編集"},
    {30701, 30798, u"Edit the given TMA\nEdit TMA", u"指定した TMA を編集します\nTMA の編集"},
    {31001, 31001, u"Show the source text, with markup included\nSource",
     u"原文をマークアップ付きで表示します\n原文"},
    {31002, 31002, u"Show the translated text, with markup included\nTranslation",
     u"訳文をマークアップ付きで表示します\n訳文"},
    {31003, 31003,
     u"Show the source and translated text together, side-by-side, with whitespace stripped\nSide "
     u"By Side",
     u"原文と訳文を空白を除いて左右に並べて表示します\n左右対訳"},
    {31004, 31004,
     u"Show the source and translated text together, interlinear, with whitespace "
     u"stripped\nInterlinear",
     u"原文と訳文を空白を除いて上下に並べて表示します\n上下対訳"},
    {32000, 32000,
     u"Create a new window onto the current document using the default view (specified in New "
     u"Document Options)\nNew Window",
     u"現在の文書の新しいウィンドウを既定のビュー (新規文書オプションで指定) "
     u"で開きます\n新しいウィンドウ"},
    {32001, 32001, u"Create a new window onto the current document using the 'Source' view",
     u"現在の文書の新しいウィンドウを '原文' ビューで開きます"},
    {32002, 32002, u"Create a new window onto the current document using the 'Translation' view",
     u"現在の文書の新しいウィンドウを '訳文' ビューで開きます"},
    {32003, 32003, u"Create a new window onto the current document using the 'Side By Side' view",
     u"現在の文書の新しいウィンドウを '左右対訳' ビューで開きます"},
    {32004, 32004, u"Create a new window onto the current document using the 'Interlinear' view",
     u"現在の文書の新しいウィンドウを '上下対訳' ビューで開きます"},
    {33001, 33001,
     u"Lookup the selected word in all the dictionaries loaded for this document\nLookup word in "
     u"Dictionaries",
     u"選択した語をこの文書で読み込んだすべての辞書で引きます\n辞書引き"},
    {33002, 33002,
     u"Browse the contents of the dictionaries in use for the current document\nBrowse "
     u"Dictionaries",
     u"現在の文書で使っている辞書の内容を閲覧します\n辞書の閲覧"},
    {33101, 33101,
     u"Select alternate translations of the given source word, in a modal dialog, with other "
     u"options\nAlternate Word Dialog",
     u"原文の語の別の訳語をダイアログで、ほかのオプションとともに選びます\n別訳語ダイアログ"},
    {33102, 33198, u"Select alternate translations of the given source word\nAlternate Word",
     u"原文の語の別の訳語を選びます\n別訳語"},
    {33201, 33201,
     u"Display a modeless dialog with a list of alternate translations for the currently selected "
     u"sentence\nAlternate Sentence Dialog",
     u"選択している文の別の訳の一覧をモードレスダイアログで表示します\n別訳文ダイアログ"},
    {33301, 33301, u"Select, and set the input focus to the matching word\nSelect Matching Word",
     u"対応する語を選択し、入力フォーカスを移します\n対応する語の選択"},
    {33303, 33303,
     u"Show the 'Word Properties' window, which will give detailed information about each "
     u"word\nWord Properties",
     u"各語の詳しい情報を表示する '語のプロパティ' ウィンドウを表示します\n語のプロパティ"},
    {34001, 34001, u"Edit the options which apply to the entire application\nApplication Options",
     u"アプリケーション全体に適用されるオプションを編集します\nアプリケーションオプション"},
    {34002, 34002,
     u"Edit the options (including translation options) which apply to the current "
     u"document\nCurrent Document Options",
     u"現在の文書に適用されるオプション (翻訳オプションを含む) "
     u"を編集します\n現在の文書のオプション"},
    {34003, 34003,
     u"Edit the options (including translation options) which apply to the new document\nNew "
     u"Document Options",
     u"新しい文書に適用されるオプション (翻訳オプションを含む) を編集します\n新規文書オプション"},
    {34004, 34004, u"Show or hide the VadoVided window Status Bar\nToggle VadoVided Status Bar",
     u"VadoVided ウィンドウのステータスバーの表示/非表示を切り替えます\nVadoVided "
     u"ステータスバーの表示切り替え"},
    {34005, 34005, u"Edit options for all Zentrovia products.\nZentrovia Shared Options",
     u"すべての Zentrovia 製品のオプションを編集します。\nZentrovia 共通オプション"},
    {35001, 35001, u"Add a bookmark to the selected sentences\nAdd Bookmark",
     u"選択した文にブックマークを付けます\nブックマークの追加"},
    {35002, 35002, u"Remove the bookmark from the selected sentences\nRemove Bookmark",
     u"選択した文のブックマークを外します\nブックマークの削除"},
    {35003, 35003, u"Remove all bookmarks from the document\nRemove All Bookmarks",
     u"文書のブックマークをすべて外します\nすべてのブックマークの削除"},
    {35004, 35004, u"Go to the previous bookmark in the document\nGo to Bookmark",
     u"文書の前のブックマークに移動します\n前のブックマーク"},
    {35005, 35005, u"Go to the next bookmark in the document\nGo to Bookmark",
     u"文書の次のブックマークに移動します\n次のブックマーク"},
    {35106, 35198, u"Go to the selected bookmark\nGo to Bookmark",
     u"選択したブックマークに移動します\nブックマークへ移動"},
};

constexpr Prompt kFramePrompts[] = {
    {813, 813, u"\nChoose Translation Engine", u"\n翻訳エンジンの選択"},
    {814, 814, u"\nChoose Translation Option", u"\n翻訳オプションの選択"},
    {815, 815, u"\nConfigure Translation Engine", u"\n翻訳エンジンの設定"},
    {57345, 57345, u"For Help, press F1", u"ヘルプを表示するには F1 キーを押してください"},
    {57346, 57346, u"Select an object on which to get Help",
     u"ヘルプを表示する項目を選んでください"},
    {57600, 57600, u"Create a new document\nNew", u"新しい文書を作成します\n新規作成"},
    {57601, 57601, u"Open an existing document\nOpen", u"既存の文書を開きます\n開く"},
    {57602, 57602, u"Close the active document\nClose", u"アクティブな文書を閉じます\n閉じる"},
    {57603, 57603, u"Save the active document\nSave", u"アクティブな文書を保存します\n上書き保存"},
    {57604, 57604, u"Save the active document with a new name\nSave As",
     u"アクティブな文書に名前を付けて保存します\n名前を付けて保存"},
    {57605, 57605, u"Change the printing options\nPage Setup",
     u"印刷オプションを変更します\nページ設定"},
    {57606, 57606, u"Change the printer and printing options\nPrint Setup",
     u"プリンタと印刷オプションを変更します\nプリンタの設定"},
    {57607, 57607, u"Print the active document\nPrint", u"アクティブな文書を印刷します\n印刷"},
    {57609, 57609, u"Display full pages\nPrint Preview",
     u"印刷イメージを表示します\n印刷プレビュー"},
    {57616, 57631, u"Open this document", u"この文書を開きます"},
    {57632, 57632, u"Erase the selection\nErase", u"選択範囲を削除します\n削除"},
    {57633, 57633, u"Erase everything\nErase All", u"すべて削除します\nすべて削除"},
    {57634, 57634, u"Copy the selection and put it on the Clipboard\nCopy",
     u"選択範囲をコピーしてクリップボードに保存します\nコピー"},
    {57635, 57635, u"Cut the selection and put it on the Clipboard\nCut",
     u"選択範囲を切り取ってクリップボードに保存します\n切り取り"},
    {57636, 57636, u"Find the specified text\nFind", u"指定した文字列を検索します\n検索"},
    {57637, 57637, u"Insert Clipboard contents\nPaste",
     u"クリップボードの内容を挿入します\n貼り付け"},
    {57640, 57640, u"Repeat the last action\nRepeat", u"直前の操作を繰り返します\n繰り返し"},
    {57641, 57641, u"Replace specific text with different text\nReplace",
     u"指定した文字列を別の文字列で置き換えます\n置換"},
    {57642, 57642, u"Select the entire document\nSelect All", u"文書全体を選択します\nすべて選択"},
    {57643, 57643, u"Undo the last action\nUndo", u"直前の操作を元に戻します\n元に戻す"},
    {57644, 57644, u"Redo the previously undone action\nRedo",
     u"取り消した操作をやり直します\nやり直し"},
    {57648, 57648, u"Open another window for the active document\nNew Window",
     u"アクティブな文書のウィンドウをもう一つ開きます\n新しいウィンドウ"},
    {57649, 57649, u"Arrange icons at the bottom of the window\nArrange Icons",
     u"アイコンをウィンドウの下に整列します\nアイコンの整列"},
    {57650, 57650, u"Arrange windows so they overlap\nCascade Windows",
     u"ウィンドウを重ねて表示します\n重ねて表示"},
    {57651, 57652, u"Arrange windows as non-overlapping tiles\nTile Windows",
     u"ウィンドウを並べて表示します\n並べて表示"},
    {57653, 57653, u"Split the active window into panes\nSplit",
     u"アクティブなウィンドウをペインに分割します\n分割"},
    {57664, 57664, u"Display program information, version number and copyright\nAbout",
     u"プログラム情報、バージョン、著作権を表示します\nバージョン情報"},
    {57665, 57665, u"Quit the application; prompts to save documents\nExit",
     u"アプリケーションを終了し、文書の保存を確認します\n終了"},
    {57666, 57667, u"List Help topics\nHelp Topics",
     u"ヘルプトピックの一覧を表示します\nヘルプトピック"},
    {57668, 57668, u"Display instructions about how to use help\nHelp",
     u"ヘルプの使い方を表示します\nヘルプ"},
    {57669, 57669, u"Display help for clicked on buttons, menus and windows\nHelp",
     u"クリックしたボタン、メニュー、ウィンドウのヘルプを表示します\nヘルプ"},
    {57670, 57670, u"Display help for current task or command\nHelp",
     u"現在の作業またはコマンドのヘルプを表示します\nヘルプ"},
    {57680, 57680, u"Switch to the next window pane\nNext Pane",
     u"次のペインに切り替えます\n次のペイン"},
    {57681, 57681, u"Switch back to the previous window pane\nPrevious Pane",
     u"前のペインに戻ります\n前のペイン"},
    {59392, 59392, u"Show or hide the toolbar\nToggle Toolbar",
     u"ツールバーの表示/非表示を切り替えます\nツールバーの表示切り替え"},
    {59393, 59393, u"Show or hide the status bar\nToggle StatusBar",
     u"ステータスバーの表示/非表示を切り替えます\nステータスバーの表示切り替え"},
    {61184, 61184, u"Change the window size", u"ウィンドウのサイズを変更します"},
    {61185, 61185, u"Change the window position", u"ウィンドウの位置を変更します"},
    {61186, 61186, u"Reduce the window to an icon", u"ウィンドウをアイコンにします"},
    {61187, 61187, u"Enlarge the window to full size", u"ウィンドウを最大表示にします"},
    {61188, 61188, u"Switch to the next document window", u"次の文書ウィンドウに切り替えます"},
    {61189, 61189, u"Switch to the previous document window", u"前の文書ウィンドウに切り替えます"},
    {61190, 61190, u"Close the active window and prompts to save the documents",
     u"アクティブなウィンドウを閉じ、文書の保存を確認します"},
    {61202, 61202, u"Restore the window to normal size", u"ウィンドウを通常のサイズに戻します"},
    {61203, 61203, u"Activate Task List", u"タスク一覧をアクティブにします"},
    {61215, 61215, u"Activate this window", u"このウィンドウをアクティブにします"},
    {61445, 61445, u"Close print preview mode\nCancel Preview",
     u"印刷プレビューを閉じます\nプレビューの取り消し"},
};

const Prompt* Find(std::span<const Prompt> table, int id) {
    const auto at = std::find_if(table.begin(), table.end(),
                                 [id](const Prompt& p) { return p.first <= id && id <= p.last; });
    return at == table.end() ? nullptr : &*at;
}

}  // namespace

std::u16string CommandPromptText(int commandId, int uiLanguage) {
    const Prompt* prompt = Find(kEditorPrompts, commandId);
    if (prompt == nullptr) prompt = Find(kFramePrompts, commandId);
    if (prompt == nullptr) return {};
    return uiLanguage == kUILanguageJapanese ? prompt->japanese : prompt->english;
}

std::u16string CommandPromptText(int commandId) {
    return CommandPromptText(commandId, UILanguageState::GetLanguage());
}

std::u16string GetCommandToolTip(int commandId, int uiLanguage) {
    const std::u16string text = CommandPromptText(commandId, uiLanguage);
    const auto newline = text.find(u'\n');
    return newline == std::u16string::npos ? std::u16string() : text.substr(newline + 1);
}

std::u16string GetCommandToolTip(int commandId) {
    return GetCommandToolTip(commandId, UILanguageState::GetLanguage());
}
