#pragma once

#include <string>
#include <vector>

namespace srcbeam::test {

// The worked example as the command takes it: KEY=TEXT arguments, and the
// same beam as a batch header and row.
inline const std::vector<std::string> WorkedExample = {"h=600", "b=300",  "hs=400",       "bs=200",        "tf=14",
                                                       "tw=10", "as=100", "as-prime=100", "bottom-count=4"};
inline const std::string WorkedExampleHeader = "h,b,hs,bs,tf,tw,as,as-prime,bottom-count";
inline const std::string WorkedExampleRow = "600,300,400,200,14,10,100,100,4";

}  // namespace srcbeam::test
