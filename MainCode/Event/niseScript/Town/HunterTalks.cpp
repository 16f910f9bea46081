// The hunters and townsfolk of the square who say the same on every visit.
#include "Event/niseScript/Town/StreetTalk.h"

namespace niseScript::town {

bool HuntersSay(uint32_t number) {
  switch (number) {
    case 50011:  // ジッタ, hired by ゼメア with his band
      Say({{";20俺たちはゼメアに雇われたモンスターハンターだ。", ";20聖堂に巣食う魔物を片付けるのが仕事さ。"},
           {";20厄介なのはエレメンタルって奴らだ。", ";20奴らはいつもこっちの強さに合わせてくるから、",
            "レベルを上げても楽にはならねえ。"},
           {";20だが、;15こっちから手を出さなきゃ見向きもしない。", ";20放っておけば何の害もないってことだ。"}});
      return true;
    case 50012:  // カジェロ, on the rare strong monsters
      Say({{";20俺たちの狙いは賞金だけじゃない。", ";20上級モンスターを狩るのも目的なのさ。",
            ";20見た目は普通の奴と同じだが、;15段違いに強いぜ。"},
           {";20上級モンスターを狩りたいなら、;15タンドリッジ地下墓地の", "地下１階に行ってみるといいぜ。",
            ";20アメーバって上級モンスターが出るんだ、;15滅多に出てこないがな。"}});
      return true;
    case 50018:  // レック at his door
      Say({{";20悪いね、;15今ちょうど一杯なんだ。", ";20また今度来てくれよ。"}});
      return true;
    case 50020:  // ティンガ, by the stairs to the training ground
      Say({{";20この階段を下りると訓練場がある。", ";20どのスキルが強いか、;15どの魔法が使えるか、",
            "知っておけば狩りも楽になるだろう。", ";20好きなだけ修練していくといい。"},
           {";20下の倉庫も使えるようになっている。", ";20わざわざ戻らなくても武器を取り出せるぞ。"}});
      return true;
    case 50024:  // アレン, looking for her
      Say({{";20ニスティを見なかったか？"}});
      return true;
    case 51008:  // ラメロ, who is not lost
      Say({{";20、;5、;5、;15この町はまるで迷路だな。"},
           {";20、;5、;5、;5。", ";20べ、;15別に迷ってるわけじゃないぞ。", ";20町の見回りをしているだけだ。"}});
      return true;
    case 53002:  // ハビル, who keeps his master safe
      Say({{";20ウゥ;5、;5、;5、", ";20ハビル;5、;5、エルオ;5、;5、まもる;5、;5、"}});
      return true;
    default:
      return false;
  }
}

}  // namespace niseScript::town
