/*
 * Holds the tuning constants as one text and hands out a view of it. A section is known by its
 * position alone, so adding or removing a '|' shifts all that follow. Keys count only within their
 * section: c0 is 1000 in one and 100 in the next. The literals are joined without separators, so
 * each piece must bring its own ';' or '|'.
 */
#include "game/core/balance_table.h"

namespace game::core {

namespace {

// One line per section; the two empty sections keep the numbering of Saving::Static.
constexpr std::string_view kText =
    "speed1=170;speed2=180;speed3=195;speedAdd=2.5;spProt1=6.3;spProt2=6.55;spProt3=7;"
    "spProtAdd=0.06;accel=3;livesMAX=6;"
    "|"
    "|0=0;1=0;2=14;3=30;"
    "|15=15;equipMul=12;upgLvlMax=20;chcommon=10800;chrare=28800;chepic=57600;chfree=3600;"
    "gemTime=900;taskTime=18000;"
    "|restPnt=5;live=10;lvlCost=20;equipStart=3;equipPlus=20;equipImp=18;liveBon=10;"
    "newColor=75;lifeBonAdd=10;"
    "|c0=1000;c1=2200;c2=6000;c3=13000;c4=28000;c5=75000;"
    "|c0=100;c1=200;c2=500;c3=1000;c4=2000;c5=5000;chest4=35;chest5=65;"
    "|common=50,15,100+3,2,50+25,15,100+1,0,100;rare=150,25,100+5,5,75+50,30,100+1,0,100;"
    "epic=300,50,100+10,5,75+100,50,100+1,0,100;free=75,25,100+3,2,80+15,15,100+1,0,70;"
    "bonus=100,150;task=100,50,100+10,5,75+50,25,100+1,0,100;"
    "|d1=100;d2=150;d3=200;d5=15;d6=30;bonGems=25;bonDetails=60;bonDetails2x=80;"
    "|eq0=3,8;eq1=1.75,15;eq2=1,7;eq3=1.5,10;eq4=50,6;eq5=1.5;eq6=50;eq7=50;eq8=30;eq9=14.5;"
    "|eq0=6,10;eq1=3,5;eq2=3,8;eq3=3,10;eq4=100,14;eq5=2;eq6=60;eq7=100;eq8=80;eq9=15;"
    "|timeType=23;timeAdd1=8;timeAdd2=7;timeAdd3=6;crysWin1=70;crysWin2=75;crysWin3=80;"
    "|"
    "|agreeVer=1;"
    "|00=0;01=5;02=14;03=22;04=30;05=40;06=52;07=65;08=80;09=98;10=120;11=145;12=170;13=200;";

}  // namespace

// The view points at a constant that lasts as long as the program, so callers may keep it.
std::string_view BalanceTable::Text() {
    return kText;
}

}  // namespace game::core
