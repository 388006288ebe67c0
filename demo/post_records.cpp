/*
 * Derives every post of the replica's boards from the seed: each quantity is drawn from
 * SeededRandom keyed by site, board slot and a tag, so nothing is stored and the same seed, clock
 * and place give the same post. The clock moves boards: NewestSerial counts intervals since
 * kSerialEpoch, SerialAt maps a listing position to a serial through LastPage and PostsOnPage, and
 * MakePost draws the record for a fixed position or a serial. PostId and PlaceOfPost translate
 * between ids and places; the date helpers write China Standard Time.
 */
#include "demo/post_records.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>

#include "demo/seeded_random.h"

namespace jixia::demo {
namespace {

// Ids: slot s holds kIdsPerSlot * (s + 1) + 0 .. 19999 for the fixed
// positions (the pinned threads; newest, position 0, highest), then
// kPositionsPerBoard + serial for the posts that arrive over time.
constexpr int kIdsPerSlot = 10000000;
// Serial of the newest post at kSerialEpoch (2024-01-01 00:00 UTC); more than
// any board lists, so serials stay positive for earlier clocks too.
constexpr int kFirstSerial = 5000;
constexpr std::time_t kSerialEpoch = 1704067200;
constexpr std::time_t kChinaOffset = 8 * 3600;

// A title is one prefix, one subject and one suffix, each picked from its list, so repeating ""
// makes an empty part likelier: three of the nine kForumAPrefixes are empty, so about a third of
// those titles have no prefix.
struct Vocabulary {
  std::span<const char* const> prefixes;
  std::span<const char* const> subjects;
  std::span<const char* const> suffixes;
};

constexpr const char* kForumAPrefixes[] = {"",         "",     "",     "【源码】", "[原创]",
                                           "分享一个", "自写", "开源", "求助："};
constexpr const char* kForumASubjects[] = {
    "多线程下载器", "网页自动填表",   "窗口句柄查看器", "JSON解析模块",     "超级列表框美化",
    "图片批量压缩", "内存读写例程",   "HTTP请求封装",   "正则表达式测试器", "文件批量重命名",
    "系统托盘示例", "键鼠录制回放",   "数据库操作类",   "屏幕截图工具",     "剪贴板监视器",
    "进程管理器",   "定时关机助手",   "二维码生成器",   "加密解密模块",     "串口调试助手",
    "局域网聊天室", "网页源码查看器", "文本对比工具",   "热键管理类",       "界面皮肤模块",
    "注册表操作类", "验证码识别例子", "邮件发送模块"};
constexpr const char* kForumASuffixes[] = {
    "",        "",        " 源码",      " v1.2",     " 附详细注释",
    " 更新版", " 带教程", " 支持Win10", " 完整工程", "（已测试）"};

constexpr const char* kForumBPrefixes[] = {"", "", "【原创】", "【分享】", "[教程]", "【首发】"};
constexpr const char* kForumBSubjects[] = {
    "视频格式转换器", "PDF阅读编辑器", "系统清理工具", "网速测试工具", "屏幕录像软件",
    "压缩解压工具",   "文件粉碎机",    "硬件检测工具", "驱动备份工具", "音频剪辑软件",
    "图片查看器",     "桌面整理工具",  "启动项管理器", "右键菜单管理", "磁盘分析工具",
    "文字识别工具",   "批量改图工具",  "便携浏览器",   "字幕制作软件", "内存清理助手",
    "截图标注工具",   "多开沙盘"};
constexpr const char* kForumBSuffixes[] = {" 绿色便携版", " v3.5.1",   " 中文版",
                                           " 去广告版",   " 单文件版", " 新版",
                                           " 免安装",     " 修复版",   ""};

constexpr const char* kSiteCPrefixes[] = {"", "", "最新", "免费"};
constexpr const char* kSiteCSubjects[] = {
    "QQ空间访客查看器", "QQ群管理助手",   "QQ等级加速器",   "QQ秀试穿工具",     "QQ个性签名生成器",
    "QQ好友批量管理",   "QQ聊天记录备份", "QQ透明头像制作", "QQ空间相册下载器", "QQ群发消息助手",
    "QQ名片点赞助手",   "QQ音乐歌词同步", "QQ空间日志导出", "QQ炫舞辅助",       "QQ截图增强"};
constexpr const char* kSiteCSuffixes[] = {" v2.1",   " 绿色版",    " 最新版",
                                          " 免费版", " 2.0正式版", " 单文件版"};

constexpr const char* kDealPrefixes[] = {"",       "",       "【秒到】", "【亲测】",
                                         "[线报]", "限时：", "今日"};
constexpr const char* kDealSubjects[] = {
    "银行App签到领3元立减金", "话费满30减5元",        "新用户注册送8元现金", "答题小游戏提现0.5元",
    "每日打卡领1元红包",      "关注公众号抽随机现金", "视频App看广告领金币", "信用卡绑卡立减10元",
    "电费缴纳满50减8元",      "手机号验证领流量包",   "邀请好友各得5元",     "下载试玩3分钟得1元",
    "外卖红包天天领",         "充值话费9.8折",        "填写问卷得2元",       "积分兑换视频会员",
    "步数换购物券",           "猜歌名赢现金",         "新人首单1分购",       "抽奖必中0.3元"};
constexpr const char* kDealSuffixes[] = {"，秒到账",   "（亲测到账）", "，速度",    "",
                                         "，限新用户", "，可提现",     "，仅限今天"};

constexpr const char* kFunPrefixes[] = {"",         "",         "【教程】", "【活动】",
                                        "【辅助】", "【个性】", "最新"};
constexpr const char* kFunSubjects[] = {
    "QQ名片背景代码", "个性签名大全",   "游戏辅助免费版",   "手机主题美化", "空间皮肤代码",
    "刷钻教程详解",   "签到领会员活动", "网名生成器",       "头像合成教程", "免费领游戏礼包",
    "透明昵称制作",   "抽奖活动汇总",   "聊天气泡设置方法", "动态头像制作", "免费领视频会员"};
constexpr const char* kFunSuffixes[] = {"",          "（图文）", " 亲测可用",
                                        " 长期有效", " 附下载",  "，速度参与"};

constexpr const char* kNames[] = {"码农", "飞鱼", "追风", "星辰", "柠檬", "白菜", "老鹰", "夜猫",
                                  "清风", "阿飞", "小白", "大熊", "糖果", "流年", "喆喆", "堃仔",
                                  "木子", "半夏", "北辰", "青柠", "阿杰", "南风"};
constexpr const char* kNameSuffixes[] = {"", "", "", "123", "2019", "丶", "君", "哥", "酱", "88"};
constexpr const char* kAsciiNames[] = {"coder", "tiger", "lucky", "xiaoming",
                                       "sunny", "jack",  "dream"};
constexpr const char* kStaffRanks[] = {"站长", "超级版主", "巅峰小编", "技术顾问", "版主"};
constexpr const char* kLicences[] = {"免费软件", "共享软件", "绿色软件", "免费版"};
constexpr const char* kPlatforms[] = {"WinXP/Win7/Win10", "Win7/Win8/Win10", "Win10/Win11",
                                      "WinAll"};
constexpr const char* kSummaryTails[] = {"亲测有效，欢迎反馈。", "使用方法见正文。",
                                         "有问题请留言。",       "数量有限，先到先得。",
                                         "持续更新中。",         "已修复上一版的问题。"};

// Every fourth row ends its title with one of these, as real pages write it.
constexpr int kRealPageRowEvery = 4;
// Each tail is already markup: references stand for the characters they name, one tail writes a
// bare "&", one doubles an escape, and the last two include characters outside GBK, which GBK
// pages then write as decimal references.
constexpr const char* kWrittenTitleTails[] = {
    " Q&amp;A &quot;合集&quot; &lt;新版&gt;",
    " 满100减10&#8211;20元 &#8220;&#x4E2D;奖&#8221;",
    " AT&T 合约机",
    " 转义写法&amp;amp;",
    " 🧧话费满30减5元✅仅限今天🔥",
    " 𠀀字™",
};

// D3 and D4 break out to the fun vocabulary after the switch, which also serves any value outside
// the enum.
Vocabulary VocabularyOf(SiteKey site) {
  switch (site) {
    case SiteKey::ForumA:
      return Vocabulary{kForumAPrefixes, kForumASubjects, kForumASuffixes};
    case SiteKey::ForumB:
      return Vocabulary{kForumBPrefixes, kForumBSubjects, kForumBSuffixes};
    case SiteKey::SiteC:
      return Vocabulary{kSiteCPrefixes, kSiteCSubjects, kSiteCSuffixes};
    case SiteKey::D1:
    case SiteKey::D2:
      return Vocabulary{kDealPrefixes, kDealSubjects, kDealSuffixes};
    case SiteKey::D3:
    case SiteKey::D4:
      break;
  }
  return Vocabulary{kFunPrefixes, kFunSubjects, kFunSuffixes};
}

std::string Word(SeededRandom& random, std::span<const char* const> words) {
  return words[random.Next() % words.size()];
}

std::string Nickname(SeededRandom& random) {
  // Chance(25) takes an ASCII name followed by 1 to 999; otherwise a Chinese name plus a suffix,
  // three of whose ten choices are empty.
  if (random.Chance(25)) return random.Pick(kAsciiNames) + std::to_string(random.Between(1, 999));
  return random.Pick(kNames) + std::string(random.Pick(kNameSuffixes));
}

// The boards write China Standard Time whatever the machine's zone.
std::tm ChinaTime(std::time_t when) {
  // Shifting the instant and reading it with gmtime_r gives UTC+8 fields without touching the
  // process's time zone.
  const std::time_t shifted = when + kChinaOffset;
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  return parts;
}

std::string Format(const char* format, std::time_t when) {
  const std::tm parts = ChinaTime(when);
  char text[64];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

std::string Unpadded(std::time_t when) {
  const std::tm parts = ChinaTime(when);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday);
  return text;
}

// Seconds between two new posts of a board: three to eight minutes.
std::time_t PostInterval(const RecordSettings& settings, SiteKey site, int slot) {
  // The tags 11 (interval), 13 (last page), 7 (page size) and 3 or 5 (post) keep these draws on
  // separate keys for the same board.
  SeededRandom random = SeededRandom::For(
      settings.seed, {static_cast<uint64_t>(site), static_cast<uint64_t>(slot), 11});
  return random.Between(3 * 60, 8 * 60);
}

// Serial of the newest post a board lists at settings.now.
int NewestSerial(const RecordSettings& settings, SiteKey site, int slot) {
  const std::time_t interval = PostInterval(settings, site, slot);
  // Clocks before the epoch count as the epoch, so the newest serial is never below kFirstSerial.
  // Example: a 300-second interval and now = kSerialEpoch + 3000 give 5000 + 10 = 5010.
  const std::time_t since = std::max<std::time_t>(settings.now - kSerialEpoch, 0);
  // The cap, 10000000 - 20000 - 5000 - 1 = 9974999 intervals, keeps the largest serial at 9979999,
  // so kPositionsPerBoard + serial stays below kIdsPerSlot and ids never spill into the next slot.
  return kFirstSerial + static_cast<int>(std::min<std::time_t>(
                            since / interval, kIdsPerSlot - kPositionsPerBoard - kFirstSerial - 1));
}

// Serial of the post at a listing position at settings.now.
int SerialAt(const RecordSettings& settings, SiteKey site, int slot, int position) {
  // Positions past the board's last page map onto the last page.
  const int page = std::min(position / kMaxPostsPerPage + 1, LastPage(settings, site, slot));
  // The index comes from the 40-wide position grid, but pages hold 15 to 40 posts, so earlier
  // pages are summed by their actual counts: position 45 is index 5 of page 2, and with 30 posts
  // on page 1 it shows the post 35 serials below the newest.
  int shown = position % kMaxPostsPerPage;
  for (int earlier = 1; earlier < page; ++earlier) {
    shown += PostsOnPage(settings, site, slot, earlier);
  }
  // Clamped at 0; a listing reaches at most 39 + 79 * 40 = 3199 rows, below kFirstSerial, so with
  // the floor in NewestSerial the clamp stays idle.
  return std::max(NewestSerial(settings, site, slot) - shown, 0);
}

}  // namespace

RecordSettings AtRequestTime(const RecordSettings& settings) {
  RecordSettings current = settings;
  if (!current.clockPinned) current.now = std::time(nullptr);
  return current;
}

int LastPage(const RecordSettings& settings, SiteKey site, int slot) {
  SeededRandom random = SeededRandom::For(
      settings.seed, {static_cast<uint64_t>(site), static_cast<uint64_t>(slot), 13});
  // Fixed by seed, site and slot alone, never by the clock, so a board's page count stays put
  // while posts move.
  return random.Between(kFewestPages, kMostPages);
}

int PostsOnPage(const RecordSettings& settings, SiteKey site, int slot, int page) {
  // Clamping before drawing makes every page past the last reuse the last page's count.
  page = std::min(page, LastPage(settings, site, slot));
  SeededRandom random = SeededRandom::For(
      settings.seed,
      {static_cast<uint64_t>(site), static_cast<uint64_t>(slot), 7, static_cast<uint64_t>(page)});
  return random.Between(15, kMaxPostsPerPage);
}

int PostId(int slot, int page, int index) {
  // Example: slot 0, page 2, index 5 gives position 45 and id 10000000 + 19954; position 0 gets
  // the highest id, 10019999.
  const int position = (page - 1) * kMaxPostsPerPage + index;
  return kIdsPerSlot * (slot + 1) + (kPositionsPerBoard - 1 - position);
}

std::optional<PostPlace> PlaceOfPost(int id) {
  // Ids below kIdsPerSlot belong to no slot; the remainder splits fixed positions (below 20000)
  // from serial posts.
  if (id < kIdsPerSlot) return std::nullopt;
  const int rest = id % kIdsPerSlot;
  if (rest >= kPositionsPerBoard)
    return PostPlace{id / kIdsPerSlot - 1, -1 - (rest - kPositionsPerBoard)};
  return PostPlace{id / kIdsPerSlot - 1, kPositionsPerBoard - 1 - rest};
}

PostRecord MakePost(const RecordSettings& settings, SiteKey site, PostPlace place) {
  // Listing positions name the post shown there now; pinned and other fixed
  // positions keep their own post.
  const bool listed = place.position >= 0 && place.position < kMostPages * kMaxPostsPerPage;
  const int serial = place.position < 0 ? -1 - place.position
                     : listed           ? SerialAt(settings, site, place.slot, place.position)
                                        : -1;
  // Fixed posts are keyed by position (tag 3), the rest by serial (tag 5), so the values drawn for
  // a serial post stay the same as it moves down the listing.
  SeededRandom random = SeededRandom::For(
      settings.seed,
      {static_cast<uint64_t>(site), static_cast<uint64_t>(place.slot), serial < 0 ? 3u : 5u,
       static_cast<uint64_t>(serial < 0 ? place.position : serial)});
  const Vocabulary words = VocabularyOf(site);
  PostRecord post;
  post.id = serial < 0 ? PostId(place.slot, place.position / kMaxPostsPerPage + 1,
                                place.position % kMaxPostsPerPage)
                       : kIdsPerSlot * (place.slot + 1) + kPositionsPerBoard + serial;
  post.title =
      Word(random, words.prefixes) + Word(random, words.subjects) + Word(random, words.suffixes);
  post.position = place.position;
  // Positions 2, 6, 10, ... are written like real pages; position 6 takes tail 6 / 4 % 6 = 1.
  post.writtenLikeRealPages = place.position % kRealPageRowEvery == 2;
  if (post.writtenLikeRealPages) {
    post.title +=
        kWrittenTitleTails[place.position / kRealPageRowEvery % std::size(kWrittenTitleTails)];
  }
  // The order of draws below is part of the output: inserting or moving a draw changes every later
  // field of every post for a seed.
  post.author = Nickname(random);
  post.authorId = random.Between(1000, 399999);
  post.staffAuthor = random.Chance(8);
  post.staffRank = random.Pick(kStaffRanks);
  post.vipAuthor = !post.staffAuthor && random.Chance(20);
  if (serial < 0) {
    // Fixed posts: about three hours apart, newest first.
    post.posted = settings.now - static_cast<std::time_t>(place.position) * 3 * 3600 -
                  random.Between(60, 2 * 3600);
  } else {
    // Posted when its serial came up, a little before.
    const std::time_t interval = PostInterval(settings, site, place.slot);
    // Example: serial 5010 with a 300-second interval is posted at kSerialEpoch + 3000, minus up
    // to 150 seconds.
    post.posted = kSerialEpoch + static_cast<std::time_t>(serial - kFirstSerial) * interval -
                  random.Between(0, static_cast<int>(interval / 2));
  }
  const std::time_t age = std::max<std::time_t>(settings.now - post.posted, 0);
  // A fraction of 0 to 100 percent of the age, so the last reply falls between posting and now; a
  // post dated after now gets age 0.
  post.lastReply = post.posted + static_cast<std::time_t>(random.Between(0, 100) * age / 100);
  post.lastReplier = Nickname(random);
  post.replies = random.Between(0, 180);
  post.views = post.replies * random.Between(3, 40) + random.Between(10, 900);
  post.downloads = random.Between(5, 9000);
  post.likes = random.Between(0, 99);
  char size[32];
  if (random.Chance(30)) {
    std::snprintf(size, sizeof size, "%d KB", random.Between(120, 990));
  } else {
    std::snprintf(size, sizeof size, "%d.%02d MB", random.Between(1, 48), random.Between(0, 99));
  }
  post.size = size;
  post.licence = random.Pick(kLicences);
  post.platform = random.Pick(kPlatforms);
  post.summary = post.title + "，" + random.Pick(kSummaryTails);
  post.variant = static_cast<uint32_t>(random.Next());
  return post;
}

std::string LinkAmpersand(const PostRecord& post) {
  if (!post.writtenLikeRealPages) return "&";
  constexpr const char* kWritten[] = {"&amp;", "&#38;", "&#x26;"};
  // Written rows take the spellings in turn: positions 2, 6 and 10 give indices 0, 1 and 2, so
  // position 6 writes "&#38;".
  return kWritten[post.position / kRealPageRowEvery % std::size(kWritten)];
}

std::string ShortDate(std::time_t when) {
  return Unpadded(when);
}
std::string PaddedDate(std::time_t when) {
  return Format("%Y-%m-%d", when);
}
std::string MonthDay(std::time_t when) {
  return Format("%m-%d", when);
}
std::string ShortDateTime(std::time_t when) {
  return Unpadded(when) + Format(" %H:%M", when);
}
std::string FullDateTime(std::time_t when) {
  return Format("%Y-%m-%d %H:%M:%S", when);
}

std::string RelativeAge(std::time_t when, std::time_t now) {
  const std::time_t age = now - when;
  if (age < 0 || age >= 7 * 24 * 3600) return "";
  // Minutes round up, so 0 seconds reads 1 minute and 3599 seconds reads 60; hours and days round
  // down, so 23 hours 59 minutes reads 23 hours.
  if (age < 3600) return std::to_string(age / 60 + 1) + "&nbsp;分钟前";
  if (age < 24 * 3600) return std::to_string(age / 3600) + "&nbsp;小时前";
  return std::to_string(age / (24 * 3600)) + "&nbsp;天前";
}

}  // namespace jixia::demo
