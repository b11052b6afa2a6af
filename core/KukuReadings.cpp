// SPDX-License-Identifier: GPL-3.0-or-later
#include "KukuReadings.h"

namespace keisan {

namespace {

// The readings as Japanese schools teach them: が only where the product has one digit; 4
// is し, 7 しち and 9 く throughout; with the customary forms いん (1 as the first number),
// ににん, さざん, さぶろく, さんぱ, ごっく, ろっく, はっぱ, はっく. They agree with what these
// pages write of them (each page names some of the 81; all follow the rules above):
//   "九九のいいかたについて" (OKWAVE), https://d3vj4k4n1zwj.cloudfront.net/qa/q3968081.html
//   "九九" (文ちゃんの掲示板), https://www.bbs.bun-chan.net/dna_res.cgi?file=112&res=291
//   "九九/大きい順に" (桐生市医師会), http://kiryu.gunma.med.or.jp/2637
//   "九九の謎", https://babangita.hatenablog.com/entry/2022/11/04/193244
//   "九九" (ニコニコ大百科), https://dic.nicovideo.jp/a/%E4%B9%9D%E4%B9%9D
//   "何となく好きな掛け算九九", https://ameblo.jp/plusad/entry-11948994557.html
//   "九九", http://kotobakai.seesaa.net/article/8173856.html
//   "掛け算九九の読み方", https://lily-juku.com/2021/01/30/kuku/
// 4 × 8 is written しは and said しわ, as several of them spell it.
constexpr const char16_t* kReadings[9][9] = {
    {u"いんいちが いち", u"いんにが に", u"いんさんが さん", u"いんしが し", u"いんごが ご", u"いんろくが ろく",
     u"いんしちが しち", u"いんはちが はち", u"いんくが く"},
    {u"にいちが に", u"ににんが し", u"にさんが ろく", u"にしが はち", u"にご じゅう", u"にろく じゅうに",
     u"にしち じゅうし", u"にはち じゅうろく", u"にく じゅうはち"},
    {u"さんいちが さん", u"さんにが ろく", u"さざんが く", u"さんし じゅうに", u"さんご じゅうご",
     u"さぶろく じゅうはち", u"さんしち にじゅういち", u"さんぱ にじゅうし", u"さんく にじゅうしち"},
    {u"しいちが し", u"しにが はち", u"しさん じゅうに", u"しし じゅうろく", u"しご にじゅう", u"しろく にじゅうし",
     u"ししち にじゅうはち", u"しは さんじゅうに", u"しく さんじゅうろく"},
    {u"ごいちが ご", u"ごに じゅう", u"ごさん じゅうご", u"ごし にじゅう", u"ごご にじゅうご", u"ごろく さんじゅう",
     u"ごしち さんじゅうご", u"ごは しじゅう", u"ごっく しじゅうご"},
    {u"ろくいちが ろく", u"ろくに じゅうに", u"ろくさん じゅうはち", u"ろくし にじゅうし", u"ろくご さんじゅう",
     u"ろくろく さんじゅうろく", u"ろくしち しじゅうに", u"ろくは しじゅうはち", u"ろっく ごじゅうし"},
    {u"しちいちが しち", u"しちに じゅうし", u"しちさん にじゅういち", u"しちし にじゅうはち", u"しちご さんじゅうご",
     u"しちろく しじゅうに", u"しちしち しじゅうく", u"しちは ごじゅうろく", u"しちく ろくじゅうさん"},
    {u"はちいちが はち", u"はちに じゅうろく", u"はちさん にじゅうし", u"はちし さんじゅうに", u"はちご しじゅう",
     u"はちろく しじゅうはち", u"はちしち ごじゅうろく", u"はっぱ ろくじゅうし", u"はっく しちじゅうに"},
    {u"くいちが く", u"くに じゅうはち", u"くさん にじゅうしち", u"くし さんじゅうろく", u"くご しじゅうご",
     u"くろく ごじゅうし", u"くしち ろくじゅうさん", u"くは しちじゅうに", u"くく はちじゅういち"},
};

}  // namespace

QString kukuReading(int left, int right) {
    if (left < 1 || left > 9 || right < 1 || right > 9) return {};
    return QString::fromUtf16(kReadings[left - 1][right - 1]);
}

}  // namespace keisan
