<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1：第 %3 行第 %4 列的“%2”不是数字</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1：第 %2 行第 %3 列为空片段</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1：第 %3 行第 %4 列的“%2”不是有效的转义序列</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1：第 %3 行第 %4 列的“%2”不完整</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1：第 %3 行第 %4 列的“%2”无法解码为 UTF-8 文本</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1：第 %2 行第 %3 列有未配对的代理项</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1：第 %3 行第 %4 列：%2</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>窗口文本</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>栗色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>橄榄色</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>海军蓝</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>蓝绿色</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>银色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>亮绿色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>紫红色</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>字符集(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>颜色(&amp;C)</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>自定义...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>西欧</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日文</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>韩文</translation>
    </message>
    <message>
        <source>Hangul (Johab)</source>
        <translation>韩文 (Johab)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>繁体中文</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>希腊语</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>土耳其语</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>越南语</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>希伯来语</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>阿拉伯语</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>波罗的语</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>西里尔文</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>泰语</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>中欧</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>字符集 %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>致谢...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>如何卸载...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>许可协议...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>许可协议</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>找不到文件！</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>全部否</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>全部是</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>请尝试执行“%1 --help”来获取更多信息。</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知选项“%1”</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>意外的参数“%1”；窗口只打开一个文件</translation>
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
        <translation>用法：runeweave [文件]
  或：runeweave --help | --version

打开 Runeweave 窗口。它在您输入的同时，把文本在普通形式与九种编码之一
之间转换。如果给出了“文件”，则像“从文件加载...”一样把它载入输入框；
无法加载的文件会像该命令一样在消息框中报告。

选项：
  -h, --help     显示此帮助
      --version  显示版本
      --         结束选项：下一个参数即为“文件”，即使它以“-”开头

也接受 Qt 自身的选项，例如 -platform 名称 或 -style 名称。
要在命令行中转换，请参阅 runeweave-cli(1)。
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>关于 %s</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>要重新启动应用程序吗？</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>喜欢！</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>不喜欢！</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>非常感谢您提供反馈。</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>您喜欢或不喜欢什么？</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>附上我的电子邮件：</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>电子邮件地址无效！</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>我们已收到您的反馈。</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>谢谢！</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>出现问题。无法送达您的反馈。</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>请稍后重试。</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>点击下载</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>正在转换...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>请输入密钥：(0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>密钥必须介于 0 和 65535 之间！</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>以编码重新加载</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>搜索(&amp;S)：</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>修复编码错误</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>文本曾被误读为(&amp;A)：</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>检测(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>重复(&amp;R)</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>再修复一次预览，用于被损坏两次的文本</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>预览(&amp;P)：</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>应用(&amp;Y)</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>已修复一次</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>已修复 %1 次</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%1（来自 %2）：无任何丢失。</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%1（来自 %2）：有 %3 个字符无法修复。</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>以编码另存为</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>带 BOM 的 UTF-8</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>带 BOM 的 UTF-16 LE</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>带 BOM 的 UTF-16 BE</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>编码(&amp;E)：</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>换行符</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>CR LF（与文本框中相同）(&amp;C)</translation>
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
        <translation>解码</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>输入文本：</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>输入文本</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>要转换的文本。下方的输出框会随输入同步更新。</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>输出文本：</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>输出文本</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>按所选方案和方向转换后的输入文本。只读。</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>输入(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>从文件加载(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>以编码重新加载(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>更多编码(&amp;M)...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>输出(&amp;O)</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>保存到文件(&amp;A)...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>以编码另存为(&amp;E)...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>修复损坏的 UTF-8 编码(&amp;F)</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>修复编码错误(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>更改字体(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>删除空字符(&amp;R)</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>恢复默认设置(&amp;D)...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>在线帮助(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>更新通知(&amp;U)</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>发送反馈(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>关于(&amp;A)...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>正在转换...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>正在加载...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>按 %1 读取</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>按 %1 读取（不是 UTF-8）</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>按 %1 读取（不是 UTF-8）；看起来像 %2</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>第 %3 行第 %4 列的字符 %1%2 无法以 %5 保存。未写入任何内容。</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>检测编码(&amp;D)...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>全选(&amp;A)</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>检测编码</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>没有方案能解码输入文本。</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>输入文本看起来像：</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>没有方案能很好地解释输入文本。最接近的：</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>方案</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>置信度</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>解码文本</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>可再次解码为</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>（十六进制；将询问密钥）</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>用此方案解码(&amp;D)</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>看起来像 %1；按 %2 切换</translation>
    </message>
</context>
</TS>
