#pragma once
#include <QString>
#include <memory>

class TDataSet;

// A data set's filter expression: comparisons of fields with texts, numbers or other fields
// (=, <>, <, >, <=, >=, "is null", "is not null"), joined by and, or, not and parentheses.
// A text compared with = or <> that ends in '*' matches every text that starts with the rest.
// Field names are checked when the expression is parsed (EDatabaseError when unknown).
class TFilterExpression
{
public:
    virtual ~TFilterExpression() = default;
    static std::unique_ptr<TFilterExpression> Parse(const QString &text, const TDataSet *dataSet);
    // Evaluated on the row the data set's fields read at the moment.
    virtual bool Evaluate(const TDataSet *dataSet) const = 0;
};
