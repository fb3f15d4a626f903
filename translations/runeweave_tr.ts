<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr" sourcelanguage="en">
<context>
    <name>ConversionFailure</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a number</source>
        <translation>%1: %3. satır, %4. sütundaki &quot;%2&quot; bir sayı değil</translation>
    </message>
    <message>
        <source>%1: empty piece at line %2, column %3</source>
        <translation>%1: %2. satır, %3. sütunda boş parça</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is not a valid escape</source>
        <translation>%1: %3. satır, %4. sütundaki &quot;%2&quot; geçerli bir kaçış dizisi değil</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 is cut short</source>
        <translation>%1: %3. satır, %4. sütundaki &quot;%2&quot; yarım kalmış</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; at line %3, column %4 does not decode to UTF-8 text</source>
        <translation>%1: %3. satır, %4. sütundaki &quot;%2&quot; UTF-8 metne çözülmüyor</translation>
    </message>
    <message>
        <source>%1: unpaired surrogate at line %2, column %3</source>
        <translation>%1: %2. satır, %3. sütunda eşi olmayan vekil karakter</translation>
    </message>
    <message>
        <source>%1: %2 at line %3, column %4</source>
        <translation>%1: %3. satır, %4. sütunda %2</translation>
    </message>
</context>
<context>
    <name>Runeweave</name>
    <message>
        <source>Text File (*.txt)</source>
        <translation>Metin dosyası (*.txt)</translation>
    </message>
    <message>
        <source>Any File (*.*)</source>
        <translation>Tüm dosyalar (*.*)</translation>
    </message>
    <message>
        <source>Window Text</source>
        <translation>Pencere metni</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Siyah</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kestane</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Yeşil</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Zeytin yeşili</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Lacivert</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Mor</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Deniz mavisi</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gri</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Gümüş</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Kırmızı</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Limon yeşili</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Sarı</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Mavi</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuşya</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Camgöbeği</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Beyaz</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Yazı tipi</translation>
    </message>
    <message>
        <source>Sc&amp;ript</source>
        <translation>Al&amp;fabe</translation>
    </message>
    <message>
        <source>&amp;Color</source>
        <translation>&amp;Renk</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Özel...</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Özel</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Batı</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Varsayılan</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Simge</translation>
    </message>
    <message>
        <source>Mac</source>
        <translation>Mac</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonca</translation>
    </message>
    <message>
        <source>Hangul</source>
        <translation>Hangıl</translation>
    </message>
    <message>
        <source>Hangul (Johab)</source>
        <translation>Hangıl (Johab)</translation>
    </message>
    <message>
        <source>Chinese Simplified</source>
        <translation>Basitleştirilmiş Çince</translation>
    </message>
    <message>
        <source>Chinese Traditional</source>
        <translation>Geleneksel Çince</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Yunanca</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkçe</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamca</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>İbranice</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arapça</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltık</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Kiril</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Tayca</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Orta Avrupa</translation>
    </message>
    <message>
        <source>OEM/DOS</source>
        <translation>OEM/DOS</translation>
    </message>
    <message>
        <source>Character set %1</source>
        <translation>Karakter kümesi %1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Evet</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Hayır</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Tamam</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Bilgi</translation>
    </message>
    <message>
        <source>Acknowledgements...</source>
        <translation>Teşekkürler...</translation>
    </message>
    <message>
        <source>How to uninstall...</source>
        <translation>Nasıl kaldırılır...</translation>
    </message>
    <message>
        <source>License...</source>
        <translation>Lisans...</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Lisans</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>Dosya bulunamadı!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Durdur</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Yeniden dene</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Yok say</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tümü</translation>
    </message>
    <message>
        <source>No to All</source>
        <translation>Tümüne hayır</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Tümüne evet</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Yardım</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Daha fazla bilgi için &apos;%1 --help&apos; komutunu deneyin.</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>bilinmeyen seçenek &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;; the window opens one file</source>
        <translation>beklenmeyen argüman &quot;%1&quot;; pencere tek bir dosya açar</translation>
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
        <translation>Kullanım: runeweave [DOSYA]
    veya: runeweave --help | --version

Runeweave penceresini açar; pencere, siz yazarken metni düz biçimi ile
dokuz kodlamadan biri arasında dönüştürür. DOSYA verilirse, &quot;Dosyadan
yükle...&quot; komutunda olduğu gibi giriş kutusuna yüklenir; yüklenemeyen
bir dosya, o komutta olduğu gibi bir ileti kutusuyla bildirilir.

Seçenekler:
  -h, --help     bu yardımı gösterir
      --version  sürümü gösterir
      --         seçeneklerin sonu: sonraki argüman &quot;-&quot; ile başlasa da
                 DOSYA olarak alınır

-platform AD veya -style AD gibi Qt&apos;nin kendi seçenekleri de kabul edilir.
Komut satırında dönüştürme için bkz. runeweave-cli(1).
</translation>
    </message>
    <message>
        <source>About %s</source>
        <translation>%s hakkında</translation>
    </message>
    <message>
        <source>Restart Application?</source>
        <translation>Uygulama yeniden başlatılsın mı?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Onay</translation>
    </message>
    <message>
        <source>I like it!</source>
        <translation>Beğendim!</translation>
    </message>
    <message>
        <source>I dislike it!</source>
        <translation>Beğenmedim!</translation>
    </message>
    <message>
        <source>feedback</source>
        <translation>geri bildirimi</translation>
    </message>
    <message>
        <source>We would really appreciate your feedback.</source>
        <translation>Görüşleriniz bizim için çok değerli.</translation>
    </message>
    <message>
        <source>What did you like or dislike?</source>
        <translation>Neyi beğendiniz, neyi beğenmediniz?</translation>
    </message>
    <message>
        <source>Include my e-mail:</source>
        <translation>E-postamı ekle:</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Gönder</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Hata</translation>
    </message>
    <message>
        <source>Invalid e-mail address!</source>
        <translation>Geçersiz e-posta adresi!</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Başarılı</translation>
    </message>
    <message>
        <source>Your feedback is received.</source>
        <translation>Geri bildiriminiz alındı.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Teşekkürler!</translation>
    </message>
    <message>
        <source>Something went wrong. Your feedback could not be delivered.</source>
        <translation>Bir sorun oluştu. Geri bildiriminiz iletilemedi.</translation>
    </message>
    <message>
        <source>Please try again later.</source>
        <translation>Lütfen daha sonra yeniden deneyin.</translation>
    </message>
    <message>
        <source>UPDATE AVAILABLE</source>
        <translation>GÜNCELLEME VAR</translation>
    </message>
    <message>
        <source>Click to download</source>
        <translation>İndirmek için tıklayın</translation>
    </message>
</context>
<context>
    <name>runeweave::ConversionController</name>
    <message>
        <source>Converting...</source>
        <translation>Dönüştürülüyor...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Simple Encryption</source>
        <translation>Simple Encryption</translation>
    </message>
    <message>
        <source>Please enter key: (0 - 65535)</source>
        <translation>Lütfen anahtarı girin: (0 - 65535)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Uyarı</translation>
    </message>
    <message>
        <source>Key must be between 0 and 65535!</source>
        <translation>Anahtar 0 ile 65535 arasında olmalıdır!</translation>
    </message>
</context>
<context>
    <name>runeweave::EncodingListDialog</name>
    <message>
        <source>Reload with Encoding</source>
        <translation>Kodlamayla yeniden yükle</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Ara:</translation>
    </message>
</context>
<context>
    <name>runeweave::FixEncodingDialog</name>
    <message>
        <source>Fix Broken Encoding</source>
        <translation>Bozuk kodlamayı düzelt</translation>
    </message>
    <message>
        <source>The text was misread &amp;as:</source>
        <translation>Metin yanlışlıkla şu &amp;olarak okunmuş:</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Algıla</translation>
    </message>
    <message>
        <source>&amp;Repeat</source>
        <translation>&amp;Yinele</translation>
    </message>
    <message>
        <source>Repair the preview once more, for text that was damaged twice</source>
        <translation>Önizlemeyi bir kez daha onar; iki kez bozulmuş metin için</translation>
    </message>
    <message>
        <source>&amp;Preview:</source>
        <translation>Ö&amp;nizleme:</translation>
    </message>
    <message>
        <source>A&amp;pply</source>
        <translation>&amp;Uygula</translation>
    </message>
    <message>
        <source>Repaired once</source>
        <translation>Bir kez onarıldı</translation>
    </message>
    <message>
        <source>Repaired %1 times</source>
        <translation>%1 kez onarıldı</translation>
    </message>
    <message>
        <source>%1 from %2: nothing lost.</source>
        <translation>%2 → %1: hiçbir şey kaybolmadı.</translation>
    </message>
    <message>
        <source>%1 from %2: %3 characters could not be repaired.</source>
        <translation>%2 → %1: %3 karakter onarılamadı.</translation>
    </message>
</context>
<context>
    <name>runeweave::SaveEncodingDialog</name>
    <message>
        <source>Save As with Encoding</source>
        <translation>Kodlamayla farklı kaydet</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>BOM&apos;lu UTF-8</translation>
    </message>
    <message>
        <source>UTF-16 LE with BOM</source>
        <translation>BOM&apos;lu UTF-16 LE</translation>
    </message>
    <message>
        <source>UTF-16 BE with BOM</source>
        <translation>BOM&apos;lu UTF-16 BE</translation>
    </message>
    <message>
        <source>&amp;Encoding:</source>
        <translation>&amp;Kodlama:</translation>
    </message>
    <message>
        <source>Line breaks</source>
        <translation>Satır sonları</translation>
    </message>
    <message>
        <source>&amp;CR LF (as the text boxes hold them)</source>
        <translation>&amp;CR LF (metin kutularındaki gibi)</translation>
    </message>
    <message>
        <source>&amp;LF</source>
        <translation>&amp;LF</translation>
    </message>
</context>
<context>
    <name>runeweave::TAppForm</name>
    <message>
        <source>DECODE</source>
        <translation>ÇÖZ</translation>
    </message>
    <message>
        <source>ENCODE</source>
        <translation>KODLA</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Şema</translation>
    </message>
    <message>
        <source>Input Text:</source>
        <translation>Giriş metni:</translation>
    </message>
    <message>
        <source>Input Text</source>
        <translation>Giriş metni</translation>
    </message>
    <message>
        <source>The text to convert. The output box below follows it as you type.</source>
        <translation>Dönüştürülecek metin. Alttaki çıkış kutusu siz yazarken onu izler.</translation>
    </message>
    <message>
        <source>Output Text:</source>
        <translation>Çıkış metni:</translation>
    </message>
    <message>
        <source>Output Text</source>
        <translation>Çıkış metni</translation>
    </message>
    <message>
        <source>The input text converted by the chosen scheme and direction. Read-only.</source>
        <translation>Seçilen şema ve yönle dönüştürülmüş giriş metni. Salt okunur.</translation>
    </message>
    <message>
        <source>&amp;Input</source>
        <translation>&amp;Giriş</translation>
    </message>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Dosyadan yükle...</translation>
    </message>
    <message>
        <source>&amp;Reload with Encoding</source>
        <translation>Kodlamayla &amp;yeniden yükle</translation>
    </message>
    <message>
        <source>&amp;More Encodings...</source>
        <translation>&amp;Diğer kodlamalar...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Çı&amp;kış</translation>
    </message>
    <message>
        <source>&amp;Output</source>
        <translation>&amp;Çıkış</translation>
    </message>
    <message>
        <source>S&amp;ave to file...</source>
        <translation>Dosyaya &amp;kaydet...</translation>
    </message>
    <message>
        <source>Save As with &amp;Encoding...</source>
        <translation>Kodlamayla &amp;farklı kaydet...</translation>
    </message>
    <message>
        <source>&amp;Fix Broken UTF-8 Encoding</source>
        <translation>Bozuk UTF-8 kodlamasını &amp;onar</translation>
    </message>
    <message>
        <source>Fix &amp;Broken Encoding...</source>
        <translation>Bozuk kodlamayı &amp;düzelt...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Ayarlar</translation>
    </message>
    <message>
        <source>&amp;Change Font...</source>
        <translation>Yazı tipini &amp;değiştir...</translation>
    </message>
    <message>
        <source>&amp;Remove Null Characters</source>
        <translation>&amp;Null karakterleri kaldır</translation>
    </message>
    <message>
        <source>Reset to &amp;Defaults...</source>
        <translation>&amp;Varsayılanlara sıfırla...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Yardım</translation>
    </message>
    <message>
        <source>O&amp;nline Help</source>
        <translation>Çevrimiçi &amp;yardım</translation>
    </message>
    <message>
        <source>&amp;Update Notifications</source>
        <translation>&amp;Güncelleme bildirimleri</translation>
    </message>
    <message>
        <source>Send &amp;Feedback...</source>
        <translation>Geri &amp;bildirim gönder...</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Hakkında...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Dönüştürülüyor...</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Yükleniyor...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>İptal</translation>
    </message>
    <message>
        <source>Read as %1</source>
        <translation>%1 olarak okundu</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8)</source>
        <translation>%1 olarak okundu (UTF-8 değil)</translation>
    </message>
    <message>
        <source>Read as %1 (not UTF-8); it looks like %2</source>
        <translation>%1 olarak okundu (UTF-8 değil); %2 gibi görünüyor</translation>
    </message>
    <message>
        <source>The character %1%2 at line %3, column %4 cannot be saved in %5. Nothing was written.</source>
        <translation>%3. satır, %4. sütundaki %1%2 karakteri %5 ile kaydedilemez. Hiçbir şey yazılmadı.</translation>
    </message>
    <message>
        <source>&amp;Detect Encoding...</source>
        <translation>Kodlamayı &amp;tanı...</translation>
    </message>
</context>
<context>
    <name>runeweave::TNewVer</name>
    <message>
        <source>Close</source>
        <translation>Kapat</translation>
    </message>
</context>
<context>
    <name>runeweave::TextView</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Geri al</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Yinele</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Kes</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>K&amp;opyala</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Ya&amp;pıştır</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Sil</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tümünü seç</translation>
    </message>
</context>
<context>
    <name>runeweave::DetectDialog</name>
    <message>
        <source>Detect Encoding</source>
        <translation>Kodlamayı tanı</translation>
    </message>
    <message>
        <source>No scheme decodes the input text.</source>
        <translation>Hiçbir şema giriş metnini çözemiyor.</translation>
    </message>
    <message>
        <source>The input text looks like:</source>
        <translation>Giriş metni şuna benziyor:</translation>
    </message>
    <message>
        <source>No scheme explains the input text well. The closest:</source>
        <translation>Hiçbir şema giriş metnine tam uymuyor. En yakınları:</translation>
    </message>
    <message>
        <source>Scheme</source>
        <translation>Şema</translation>
    </message>
    <message>
        <source>Confidence</source>
        <translation>Güven</translation>
    </message>
    <message>
        <source>Decoded text</source>
        <translation>Çözülmüş metin</translation>
    </message>
    <message>
        <source>Decodes again as</source>
        <translation>Tekrar çözülebildiği şema</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%%1</translation>
    </message>
    <message>
        <source>(hexadecimal; the key is asked for)</source>
        <translation>(onaltılık; anahtar sorulacak)</translation>
    </message>
    <message>
        <source>&amp;Decode with This Scheme</source>
        <translation>Bu şemayla &amp;çöz</translation>
    </message>
    <message>
        <source>Looks like %1; press %2 to switch</source>
        <translation>%1 gibi görünüyor; geçmek için %2 tuşuna basın</translation>
    </message>
</context>
</TS>
