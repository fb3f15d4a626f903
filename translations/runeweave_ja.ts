<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: %3 行 %4 列の「%2」は数値ではありません</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: %2 行 %3 列が空です</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: %3 行 %4 列の「%2」は有効なエスケープではありません</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: %3 行 %4 列の「%2」が途中で切れています</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: %3 行 %4 列の「%2」は UTF-8 のテキストにデコードできません</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: %2 行 %3 列に対になっていないサロゲートがあります</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %3 行 %4 列: %2</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>テキスト ファイル (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>ウィンドウの文字</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>栗色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>オリーブ</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>濃紺</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>青緑</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>銀色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>ライム</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>赤紫</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>水色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>フォント</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>文字セット(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>色(&amp;C)</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>カスタム...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>欧文</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>既定</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>シンボル</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>ハングル</translation>
    </message>
    <message>
        <source>Hangul (Johab)</source>
        <translation>ハングル (Johab)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>簡体字中国語</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>繁体字中国語</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>ギリシャ語</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>トルコ語</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>ベトナム語</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>ヘブライ語</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>アラビア語</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>バルト語</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>キリル文字</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>タイ語</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>中央ヨーロッパ</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>文字セット %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>謝辞...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>アンインストール方法...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>ライセンス...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>ライセンス</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>ファイルが見つかりません。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>無視</translation>
    </message>
    <message>
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>すべていいえ</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>すべてはい</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>詳しくは「%1 --help」を実行してください。</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>不明なオプション「%1」</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>予期しない引数「%1」: ウィンドウで開けるファイルは 1 つだけです</translation>
    </message>
    <message>
        <source>Usage: runeweave [FILE]
  or:  runeweave --help | --version

Opens the Runeweave window, which converts text between its plain form and
one of nine encodings as you type. FILE, when given, is loaded into the
input box as &quot;Load from file...&quot; loads it; a file that cannot be loaded
is reported in a message box, as that command reports it.

Options:
  -h, --help     print this help
      --version  print the version
      --         end the options: the next argument is FILE, even if it
                 starts with &quot;-&quot;

Qt&apos;s own options, such as -platform NAME or -style NAME, are accepted as
well. For conversions on the command line, see runeweave-cli(1).
</source>
        <translation>使い方: runeweave [ファイル]
  または: runeweave --help | --version

Runeweave のウィンドウを開きます。入力に合わせて、テキストを元の形と
9 種類のエンコーディングのいずれかとの間で変換します。ファイルを指定
すると、「ファイルから読み込む...」と同じように入力欄に読み込みます。
読み込めないファイルは、そのコマンドと同じくメッセージ ボックスで
知らせます。

オプション:
  -h, --help     このヘルプを表示する
      --version  バージョンを表示する
      --         オプションの終わり: 次の引数は「-」で始まっていても
                 ファイルとして扱う

-platform 名前 や -style 名前 など、Qt 自身のオプションも使えます。
コマンドラインでの変換については runeweave-cli(1) を参照してください。
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>%s のバージョン情報</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>アプリケーションを再起動しますか?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>気に入った!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>気に入らない!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>フィードバック</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>ご意見をお聞かせください。</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>良かった点、良くなかった点は?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>メールアドレスを添える:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>メールアドレスが正しくありません。</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>フィードバックを受け付けました。</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>ありがとうございました。</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>問題が発生しました。フィードバックを送信できませんでした。</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>更新があります</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>クリックしてダウンロード</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>変換しています...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>キーを入力してください: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>キーは 0 から 65535 までの値にしてください。</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>エンコーディングを指定して再読み込み</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>検索(&amp;S):</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>文字化けの修復</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>誤って読み込まれたエンコーディング(&amp;A):</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>検出(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>繰り返す(&amp;R)</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>2 回壊れたテキストのために、プレビューをもう一度修復します</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>プレビュー(&amp;P):</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>適用(&amp;Y)</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>1 回修復済み</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>%1 回修復済み</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%2 から %1: 失われた文字はありません。</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%2 から %1: %3 文字を修復できませんでした。</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>エンコーディングを指定して保存</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 (BOM 付き)</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>UTF-16 LE (BOM 付き)</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>UTF-16 BE (BOM 付き)</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>エンコーディング(&amp;E):</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>改行</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>CR LF (テキスト欄と同じ)(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;LF</source>
        <translation>LF(&amp;L)</translation>
    </message>
</context>
<context>
    <name>runeweave::TAppForm</name>
    <message>
        <source>DECODE</source>
        <translation>デコード</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>エンコード</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>入力テキスト:</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>入力テキスト</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>変換するテキスト。下の出力欄は入力に合わせて更新されます。</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>出力テキスト:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>出力テキスト</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>選んだ方式と方向で変換した入力テキスト。読み取り専用です。</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>入力(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>ファイルから読み込む(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>エンコーディングを指定して再読み込み(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>その他のエンコーディング(&amp;M)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>終了(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>出力(&amp;O)</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>ファイルに保存(&amp;A)...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>エンコーディングを指定して保存(&amp;E)...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>壊れた UTF-8 エンコーディングを修復(&amp;F)</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>文字化けの修復(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>フォントの変更(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>NULL 文字を削除(&amp;R)</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>既定値に戻す(&amp;D)...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>オンライン ヘルプ(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>更新の通知(&amp;U)</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>フィードバックを送信(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>バージョン情報(&amp;A)...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>変換しています...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>読み込んでいます...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>%1 として読み込みました</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>%1 として読み込みました (UTF-8 ではありません)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>%1 として読み込みました (UTF-8 ではありません)。%2 のようです</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>%3 行 %4 列の文字 %1%2 は %5 では保存できません。何も書き込んでいません。</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>エンコードを検出(&amp;D)...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>元に戻す(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>切り取り(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべて選択(&amp;A)</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>エンコードを検出</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>入力テキストをデコードできる方式はありません。</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>入力テキストの形式の候補:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>入力テキストによく合う方式はありません。近いもの:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>確信度</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>デコード結果</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>さらにデコード可能な方式</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(16進数。キーの入力を求めます)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>この方式でデコード(&amp;D)</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>%1 のようです。%2 で切り替えます</translation>
    </message>
</context>
</TS>
