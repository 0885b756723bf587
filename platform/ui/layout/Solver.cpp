#include "platform/ui/layout/Solver.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

// Notation used below. Every tableau row reads `basic = constant + Σ coefficient × parametric`.
// A row that is being built for a new constraint reads `0 = constant + Σ coefficient × symbol`.
// Symbols are numbered in creation order; lower numbers win every tie (Bland's rule).
//
// Invariants the algorithm relies on:
// - every restricted basic symbol (slack, error, dummy, artificial) has a row constant >= 0
//   ("feasible"), except transiently inside setConstant before the dual simplex runs;
// - a row whose basic symbol is restricted never holds an unrestricted (external) parametric
//   symbol, so pivots among restricted symbols never disturb the external rows' structure;
// - a row whose basic symbol is a dummy holds only dummies and a zero constant: it records that a
//   required equality is implied by others.

namespace ui::layout {

namespace {

using Symbol = std::uint32_t;
constexpr Symbol kNoSymbol = 0;
constexpr double kEpsilon = 1e-8;

bool nearZero(double value) {
    return value < kEpsilon && value > -kEpsilon;
}

enum class Kind : std::uint8_t {
    invalid,
    external,    // a Variable; unrestricted in sign
    slack,       // turns an inequality into an equality; >= 0
    error,       // how far a non-required constraint is from holding; >= 0, in the objective
    dummy,       // marks a required equality so it can be found again; always 0, never enters
    artificial,  // phase-one helper while a constraint is added; >= 0
};

struct Cell {
    Symbol symbol;
    double coefficient;
};

// A sparse linear row: cells sorted by symbol, so merging two rows is one linear pass. `signature`
// has bit (symbol % 64) set for every symbol the row may hold (stale bits only cost a lookup), so
// the scans over all rows that every pivot makes skip most rows without touching their cells.
class Row {
public:
    double constant = 0.0;
    std::vector<Cell> cells;
    std::uint64_t signature = 0;

    static std::uint64_t bitFor(Symbol symbol) { return std::uint64_t{1} << (symbol & 63u); }
    [[nodiscard]] bool mayContain(Symbol symbol) const { return (signature & bitFor(symbol)) != 0; }

    [[nodiscard]] double coefficientFor(Symbol symbol) const {
        if (!mayContain(symbol))
            return 0.0;
        auto it = lowerBound(symbol);
        return it != cells.end() && it->symbol == symbol ? it->coefficient : 0.0;
    }

    void add(Symbol symbol, double coefficient) {
        auto it = lowerBound(symbol);
        if (it != cells.end() && it->symbol == symbol) {
            it->coefficient += coefficient;
            if (nearZero(it->coefficient))
                cells.erase(it);
        } else if (!nearZero(coefficient)) {
            cells.insert(it, Cell{symbol, coefficient});
            signature |= bitFor(symbol);
        }
    }

    void erase(Symbol symbol) {
        if (!mayContain(symbol))
            return;
        auto it = lowerBound(symbol);
        if (it != cells.end() && it->symbol == symbol)
            cells.erase(it);
    }

    // this += factor × other. `scratch` is a reusable buffer; it comes back holding garbage.
    void addRow(const Row& other, double factor, std::vector<Cell>& scratch) {
        constant += factor * other.constant;
        scratch.clear();
        scratch.reserve(cells.size() + other.cells.size());
        std::uint64_t merged = 0;
        auto keep = [&](Symbol symbol, double coefficient) {
            if (!nearZero(coefficient)) {
                scratch.push_back(Cell{symbol, coefficient});
                merged |= bitFor(symbol);
            }
        };
        auto a = cells.begin();
        auto b = other.cells.begin();
        while (a != cells.end() || b != other.cells.end()) {
            if (b == other.cells.end() || (a != cells.end() && a->symbol < b->symbol)) {
                keep(a->symbol, a->coefficient);
                ++a;
            } else if (a == cells.end() || b->symbol < a->symbol) {
                keep(b->symbol, factor * b->coefficient);
                ++b;
            } else {
                keep(a->symbol, a->coefficient + factor * b->coefficient);
                ++a;
                ++b;
            }
        }
        cells.swap(scratch);
        signature = merged;
    }

    void scale(double factor) {
        constant *= factor;
        for (auto& cell : cells)
            cell.coefficient *= factor;
    }

    // Reads the row as `0 = row` and rewrites it as `symbol = ...`.
    void solveFor(Symbol symbol) {
        const double coefficient = coefficientFor(symbol);
        erase(symbol);
        scale(-1.0 / coefficient);
    }

    // Reads the row as `lhs = row` and rewrites it as `rhs = ...`.
    void solveFor(Symbol lhs, Symbol rhs) {
        add(lhs, -1.0);
        solveFor(rhs);
    }

    // Replaces `symbol` by `row` if it occurs here. Returns whether it did.
    bool substitute(Symbol symbol, const Row& row, std::vector<Cell>& scratch) {
        if (!mayContain(symbol))
            return false;
        auto it = lowerBound(symbol);
        if (it == cells.end() || it->symbol != symbol)
            return false;
        const double coefficient = it->coefficient;
        cells.erase(it);
        addRow(row, coefficient, scratch);
        return true;
    }

private:
    [[nodiscard]] std::vector<Cell>::iterator lowerBound(Symbol symbol) {
        return std::lower_bound(cells.begin(), cells.end(), symbol,
                                [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    }
    [[nodiscard]] std::vector<Cell>::const_iterator lowerBound(Symbol symbol) const {
        return std::lower_bound(cells.begin(), cells.end(), symbol,
                                [](const Cell& cell, Symbol s) { return cell.symbol < s; });
    }
};

}  // namespace

class Solver::Impl {
public:
    Impl() { reset(); }

    Status addConstraint(const Constraint& constraint);
    Status removeConstraint(const Constraint& constraint);
    Status setConstant(const Constraint& constraint, double constant);
    Status addEditVariable(const Variable& variable, Strength strength);
    Status removeEditVariable(const Variable& variable);
    Status suggestValue(const Variable& variable, double value);
    void updateVariables();
    void reset();

    [[nodiscard]] bool hasConstraint(const Constraint& constraint) const {
        return constraint && constraints_.contains(constraint.id());
    }
    [[nodiscard]] bool hasEditVariable(const Variable& variable) const {
        return edits_.contains(variable.id());
    }
    [[nodiscard]] std::size_t constraintCount() const { return constraints_.size(); }
    [[nodiscard]] Stats stats() const {
        Stats stats = stats_;
        stats.rows = rows_.size() - freeRows_.size();
        return stats;
    }

private:
    struct TableauRow {
        Symbol basic = kNoSymbol;
        Row row;
    };
    struct SymbolInfo {
        Kind kind = Kind::invalid;
        std::int32_t row = -1;  // index into rows_ while basic
    };
    // One objective row per priority level, highest first.
    struct Level {
        double priority = 0.0;
        Row row;
        int users = 0;
    };
    struct ConstraintRecord {
        Constraint constraint;
        // The symbol whose column carries the constraint's constant: the slack of an inequality, the
        // dummy of a required equality, the positive error of a preferred equality.
        Symbol marker = kNoSymbol;
        // The second error symbol of a non-required constraint, if any.
        Symbol other = kNoSymbol;
        // The marker's coefficient in the constraint's own equation `expression + ... = 0`.
        double markerSign = 1.0;
        std::vector<Variable> variables;
    };
    struct ExternalRecord {
        Variable variable;
        Symbol symbol = kNoSymbol;
        int uses = 0;
    };

    Symbol newSymbol(Kind kind) {
        symbols_.push_back(SymbolInfo{kind, -1});
        return static_cast<Symbol>(symbols_.size() - 1);
    }
    [[nodiscard]] Kind kindOf(Symbol symbol) const { return symbols_[symbol].kind; }
    [[nodiscard]] bool isBasic(Symbol symbol) const { return symbols_[symbol].row >= 0; }
    [[nodiscard]] bool isRestricted(Symbol symbol) const { return kindOf(symbol) != Kind::external; }
    // Symbols that may enter the basis in the simplex iterations.
    [[nodiscard]] bool isPivotable(Symbol symbol) const {
        const Kind kind = kindOf(symbol);
        return kind == Kind::slack || kind == Kind::error;
    }
    Row& rowOf(Symbol symbol) { return rows_[symbols_[symbol].row].row; }

    std::int32_t insertRow(Symbol basic, Row&& row);
    Row takeRow(std::int32_t index);
    void substituteEverywhere(Symbol symbol, const Row& row, std::int32_t skip);
    void pivot(std::int32_t index, Symbol entering);

    Symbol useExternal(const Variable& variable);
    void releaseExternal(const Variable& variable);
    std::size_t levelFor(double priority);
    std::size_t findLevel(double priority) const;
    void addToObjective(std::size_t level, Symbol error, double weight);

    Row createRow(const Constraint& constraint, ConstraintRecord& record);
    Symbol chooseSubject(const Row& row, const ConstraintRecord& record) const;
    bool allDummies(const Row& row) const;
    bool addWithArtificialVariable(Row&& row);
    std::int32_t markerLeavingRow(Symbol marker) const;
    bool shiftConstant(const ConstraintRecord& record, double delta);

    std::vector<Row*> mainObjective();
    int lexicographicSign(std::span<Row* const> objective, Symbol symbol) const;
    bool optimize(std::span<Row* const> objective);
    bool optimizeMain() {
        auto objective = mainObjective();
        return optimize(objective);
    }
    bool dualOptimize();

    std::vector<SymbolInfo> symbols_;
    std::vector<TableauRow> rows_;
    std::vector<std::int32_t> freeRows_;
    std::vector<Level> levels_;
    Row* artificialObjective_ = nullptr;
    std::unordered_map<const void*, ConstraintRecord> constraints_;
    std::unordered_map<std::uintptr_t, ExternalRecord> externals_;
    std::unordered_map<std::uintptr_t, Constraint> edits_;
    std::vector<Cell> scratch_;
    std::vector<double> ratio_;
    std::vector<double> bestRatio_;
    Stats stats_;
};

// ---- tableau primitives ----

std::int32_t Solver::Impl::insertRow(Symbol basic, Row&& row) {
    std::int32_t index;
    if (!freeRows_.empty()) {
        index = freeRows_.back();
        freeRows_.pop_back();
    } else {
        index = static_cast<std::int32_t>(rows_.size());
        rows_.emplace_back();
    }
    rows_[index].basic = basic;
    rows_[index].row = std::move(row);
    symbols_[basic].row = index;
    ++stats_.rowsAdded;
    return index;
}

Row Solver::Impl::takeRow(std::int32_t index) {
    TableauRow& slot = rows_[index];
    symbols_[slot.basic].row = -1;
    slot.basic = kNoSymbol;
    Row row = std::move(slot.row);
    slot.row = Row();
    freeRows_.push_back(index);
    return row;
}

void Solver::Impl::substituteEverywhere(Symbol symbol, const Row& row, std::int32_t skip) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].basic != kNoSymbol && static_cast<std::int32_t>(i) != skip)
            rows_[i].row.substitute(symbol, row, scratch_);
    }
    for (auto& level : levels_)
        level.row.substitute(symbol, row, scratch_);
    if (artificialObjective_)
        artificialObjective_->substitute(symbol, row, scratch_);
}

void Solver::Impl::pivot(std::int32_t index, Symbol entering) {
    const Symbol leaving = rows_[index].basic;
    Row row = std::move(rows_[index].row);
    row.solveFor(leaving, entering);
    symbols_[leaving].row = -1;
    rows_[index].basic = entering;
    symbols_[entering].row = index;
    substituteEverywhere(entering, row, index);
    rows_[index].row = std::move(row);
    ++stats_.pivots;
}

// ---- bookkeeping ----

Symbol Solver::Impl::useExternal(const Variable& variable) {
    auto [it, inserted] = externals_.try_emplace(variable.id());
    if (inserted) {
        it->second.variable = variable;
        it->second.symbol = newSymbol(Kind::external);
    }
    ++it->second.uses;
    return it->second.symbol;
}

void Solver::Impl::releaseExternal(const Variable& variable) {
    auto it = externals_.find(variable.id());
    if (it == externals_.end() || --it->second.uses > 0)
        return;
    // No constraint mentions the variable any more. If it is still basic, its row only defines it.
    const Symbol symbol = it->second.symbol;
    if (isBasic(symbol))
        takeRow(symbols_[symbol].row);
    externals_.erase(it);
}

std::size_t Solver::Impl::findLevel(double priority) const {
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].priority == priority)
            return i;
    }
    return levels_.size();
}

std::size_t Solver::Impl::levelFor(double priority) {
    std::size_t i = 0;
    while (i < levels_.size() && levels_[i].priority > priority)
        ++i;
    if (i == levels_.size() || levels_[i].priority != priority) {
        Level level;
        level.priority = priority;
        levels_.insert(levels_.begin() + static_cast<std::ptrdiff_t>(i), std::move(level));
    }
    return i;
}

void Solver::Impl::addToObjective(std::size_t level, Symbol error, double weight) {
    if (isBasic(error))
        levels_[level].row.addRow(rowOf(error), weight, scratch_);
    else
        levels_[level].row.add(error, weight);
}

std::vector<Row*> Solver::Impl::mainObjective() {
    std::vector<Row*> objective;
    objective.reserve(levels_.size());
    for (auto& level : levels_)
        objective.push_back(&level.row);
    return objective;
}

// ---- adding ----

Row Solver::Impl::createRow(const Constraint& constraint, ConstraintRecord& record) {
    const Expression& expression = constraint.expression();
    Row row;
    row.constant = expression.constant();
    for (const auto& term : expression.terms()) {
        if (nearZero(term.coefficient))
            continue;
        const Symbol symbol = useExternal(term.variable);
        record.variables.push_back(term.variable);
        if (isBasic(symbol))
            row.addRow(rowOf(symbol), term.coefficient, scratch_);
        else
            row.add(symbol, term.coefficient);
    }

    const Strength strength = constraint.strength();
    const bool required = strength.isRequired();
    switch (constraint.relation()) {
        case Relation::lessThanOrEqual:
        case Relation::greaterThanOrEqual: {
            // expression <= 0 reads expression + slack = 0; expression >= 0 reads expression - slack = 0.
            // A preference adds an error that lets the expression overshoot: ... ∓ error = 0.
            const double sign = constraint.relation() == Relation::lessThanOrEqual ? 1.0 : -1.0;
            record.marker = newSymbol(Kind::slack);
            record.markerSign = sign;
            row.add(record.marker, sign);
            if (!required) {
                record.other = newSymbol(Kind::error);
                row.add(record.other, -sign);
                const std::size_t level = levelFor(strength.priority());
                ++levels_[level].users;
                addToObjective(level, record.other, strength.weight());
            }
            break;
        }
        case Relation::equal:
            if (required) {
                record.marker = newSymbol(Kind::dummy);
                record.markerSign = 1.0;
                row.add(record.marker, 1.0);
            } else {
                // expression = errorPlus - errorMinus; both are penalised.
                record.marker = newSymbol(Kind::error);
                record.other = newSymbol(Kind::error);
                record.markerSign = -1.0;
                row.add(record.marker, -1.0);
                row.add(record.other, 1.0);
                const std::size_t level = levelFor(strength.priority());
                ++levels_[level].users;
                addToObjective(level, record.marker, strength.weight());
                addToObjective(level, record.other, strength.weight());
            }
            break;
    }
    // A restricted subject takes the row's constant as its value: make it non-negative.
    if (row.constant < 0.0)
        row.scale(-1.0);
    return row;
}

Symbol Solver::Impl::chooseSubject(const Row& row, const ConstraintRecord& record) const {
    // An unrestricted variable can take any value, so it can always be the subject.
    for (const auto& cell : row.cells) {
        if (kindOf(cell.symbol) == Kind::external)
            return cell.symbol;
    }
    // A new slack or error with a negative coefficient gets the row's (non-negative) constant as its
    // value, and appears in no other row.
    for (Symbol symbol : {record.marker, record.other}) {
        if (symbol != kNoSymbol && isPivotable(symbol) && row.coefficientFor(symbol) < 0.0)
            return symbol;
    }
    return kNoSymbol;
}

bool Solver::Impl::allDummies(const Row& row) const {
    return std::all_of(row.cells.begin(), row.cells.end(),
                       [this](const Cell& cell) { return kindOf(cell.symbol) == Kind::dummy; });
}

bool Solver::Impl::addWithArtificialVariable(Row&& row) {
    // Phase one: make the row the value of an artificial symbol and minimise that symbol. The
    // constraint is satisfiable exactly when the minimum reaches zero.
    const Symbol artificial = newSymbol(Kind::artificial);
    Row objective = row;
    artificialObjective_ = &objective;
    insertRow(artificial, std::move(row));
    Row* phaseOne[] = {&objective};
    optimize(phaseOne);
    const bool satisfiable = nearZero(objective.constant);
    artificialObjective_ = nullptr;

    if (isBasic(artificial)) {
        Row leftover = takeRow(symbols_[artificial].row);
        if (satisfiable && !leftover.cells.empty()) {
            // The artificial symbol is zero but still basic: swap it for any symbol of its row.
            // Dummies only when nothing else is there, which records a redundant equality.
            Symbol entering = kNoSymbol;
            for (const auto& cell : leftover.cells) {
                if (isPivotable(cell.symbol)) {
                    entering = cell.symbol;
                    break;
                }
            }
            if (entering == kNoSymbol) {
                for (const auto& cell : leftover.cells) {
                    if (kindOf(cell.symbol) == Kind::dummy) {
                        entering = cell.symbol;
                        break;
                    }
                }
            }
            if (entering != kNoSymbol) {
                leftover.solveFor(artificial, entering);
                substituteEverywhere(entering, leftover, -1);
                insertRow(entering, std::move(leftover));
            }
        }
    }
    // The artificial symbol is zero from now on: drop its column.
    for (auto& slot : rows_) {
        if (slot.basic != kNoSymbol)
            slot.row.erase(artificial);
    }
    for (auto& level : levels_)
        level.row.erase(artificial);
    return satisfiable;
}

Status Solver::Impl::addConstraint(const Constraint& constraint) {
    if (!constraint)
        return Error::unknownConstraint;
    if (constraints_.contains(constraint.id()))
        return Error::duplicateConstraint;

    ConstraintRecord record;
    record.constraint = constraint;
    Row row = createRow(constraint, record);

    auto fail = [&] {
        for (const auto& variable : record.variables)
            releaseExternal(variable);
        return Status(Error::unsatisfiableConstraint);
    };

    Symbol subject = chooseSubject(row, record);
    if (subject == kNoSymbol && allDummies(row)) {
        // Only required equalities' dummies are left: the constraint is implied by the installed ones
        // when the constant is zero and contradicts them otherwise.
        if (!nearZero(row.constant))
            return fail();
        subject = record.marker;
    }
    if (subject != kNoSymbol) {
        row.solveFor(subject);
        substituteEverywhere(subject, row, -1);
        insertRow(subject, std::move(row));
    } else if (!addWithArtificialVariable(std::move(row))) {
        // Non-required constraints always find a subject, so only a required one gets here.
        optimizeMain();
        return fail();
    }
    optimizeMain();
    constraints_.emplace(constraint.id(), std::move(record));
    return {};
}

// ---- removing ----

std::int32_t Solver::Impl::markerLeavingRow(Symbol marker) const {
    // A dummy marker that occurs in a redundancy row takes that row: the redundant equality becomes
    // the one that holds the constraint, and nothing moves.
    if (kindOf(marker) == Kind::dummy) {
        std::int32_t best = -1;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Symbol basic = rows_[i].basic;
            if (basic != kNoSymbol && kindOf(basic) == Kind::dummy &&
                rows_[i].row.coefficientFor(marker) != 0.0 && (best < 0 || basic < rows_[best].basic))
                best = static_cast<std::int32_t>(i);
        }
        if (best >= 0)
            return best;
    }
    // Otherwise: the restricted row that limits the marker first when it grows, else the one that
    // limits it first when it shrinks (both keep every restricted row feasible), else any
    // unrestricted row (no restricted row then holds the marker, so none of them changes).
    std::int32_t negative = -1, positive = -1, unrestricted = -1;
    double negativeRatio = 0.0, positiveRatio = 0.0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Symbol basic = rows_[i].basic;
        if (basic == kNoSymbol)
            continue;
        const double coefficient = rows_[i].row.coefficientFor(marker);
        if (coefficient == 0.0)
            continue;
        const auto index = static_cast<std::int32_t>(i);
        if (!isRestricted(basic)) {
            if (unrestricted < 0 || basic < rows_[unrestricted].basic)
                unrestricted = index;
        } else if (coefficient < 0.0) {
            const double ratio = -rows_[i].row.constant / coefficient;
            if (negative < 0 || ratio < negativeRatio - kEpsilon ||
                (ratio <= negativeRatio + kEpsilon && basic < rows_[negative].basic)) {
                negative = index;
                negativeRatio = ratio;
            }
        } else {
            const double ratio = rows_[i].row.constant / coefficient;
            if (positive < 0 || ratio < positiveRatio - kEpsilon ||
                (ratio <= positiveRatio + kEpsilon && basic < rows_[positive].basic)) {
                positive = index;
                positiveRatio = ratio;
            }
        }
    }
    if (negative >= 0)
        return negative;
    if (positive >= 0)
        return positive;
    return unrestricted;
}

Status Solver::Impl::removeConstraint(const Constraint& constraint) {
    if (!constraint)
        return Error::unknownConstraint;
    auto it = constraints_.find(constraint.id());
    if (it == constraints_.end())
        return Error::unknownConstraint;
    ConstraintRecord record = std::move(it->second);
    constraints_.erase(it);

    const Strength strength = constraint.strength();
    std::size_t level = levels_.size();
    if (!strength.isRequired()) {
        level = findLevel(strength.priority());
        for (Symbol symbol : {record.marker, record.other}) {
            if (symbol != kNoSymbol && kindOf(symbol) == Kind::error)
                addToObjective(level, symbol, -strength.weight());
        }
    }

    // Bring the marker into the basis; its row is then the constraint itself and can go.
    if (!isBasic(record.marker)) {
        const std::int32_t index = markerLeavingRow(record.marker);
        if (index >= 0)
            pivot(index, record.marker);
    }
    if (isBasic(record.marker))
        takeRow(symbols_[record.marker].row);
    if (record.other != kNoSymbol && isBasic(record.other))
        takeRow(symbols_[record.other].row);

    for (const auto& variable : record.variables)
        releaseExternal(variable);
    if (level < levels_.size() && --levels_[level].users == 0)
        levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(level));
    optimizeMain();
    return {};
}

// ---- changing constants ----

bool Solver::Impl::shiftConstant(const ConstraintRecord& record, double delta) {
    // The constraint reads expression + c + markerSign × marker + ... = 0. Moving c by delta is the
    // same as renaming marker to marker' = marker - delta / markerSign, so the new tableau is the old
    // one with the marker's column pushed into the constants. Returns false when that makes a
    // redundancy row (a dummy that must stay zero) non-zero: a required equality would contradict
    // the others.
    const double shift = delta / record.markerSign;
    const Symbol marker = record.marker;
    bool consistent = true;
    if (isBasic(marker)) {
        Row& row = rowOf(marker);
        row.constant -= shift;
        if (kindOf(marker) == Kind::dummy && !nearZero(row.constant))
            consistent = false;
        return consistent;
    }
    for (auto& slot : rows_) {
        if (slot.basic == kNoSymbol)
            continue;
        const double coefficient = slot.row.coefficientFor(marker);
        if (coefficient == 0.0)
            continue;
        slot.row.constant += coefficient * shift;
        if (kindOf(slot.basic) == Kind::dummy && !nearZero(slot.row.constant))
            consistent = false;
    }
    return consistent;
}

Status Solver::Impl::setConstant(const Constraint& constraint, double constant) {
    if (!constraint)
        return Error::unknownConstraint;
    auto it = constraints_.find(constraint.id());
    if (it == constraints_.end())
        return Error::unknownConstraint;
    const double delta = constant - constraint.expression().constant();
    if (delta == 0.0)
        return {};
    ++stats_.constantChanges;
    if (shiftConstant(it->second, delta) && dualOptimize()) {
        Solver::storeConstant(constraint, constant);
        return {};
    }
    // Only a required constraint can fail here. Going back restores a system that was feasible, and
    // the dual simplex finds it again from the current (still optimal) basis.
    shiftConstant(it->second, -delta);
    dualOptimize();
    return Error::unsatisfiableConstraint;
}

// ---- simplex iterations ----

int Solver::Impl::lexicographicSign(std::span<Row* const> objective, Symbol symbol) const {
    for (const Row* level : objective) {
        const double coefficient = level->coefficientFor(symbol);
        if (coefficient > kEpsilon)
            return 1;
        if (coefficient < -kEpsilon)
            return -1;
    }
    return 0;
}

bool Solver::Impl::optimize(std::span<Row* const> objective) {
    for (;;) {
        // Entering: the lowest symbol whose increase lowers the objective, comparing levels from the
        // highest priority down.
        Symbol entering = kNoSymbol;
        for (const Row* level : objective) {
            for (const auto& cell : level->cells) {
                if (cell.coefficient < -kEpsilon && (entering == kNoSymbol || cell.symbol < entering) &&
                    isPivotable(cell.symbol) && lexicographicSign(objective, cell.symbol) < 0)
                    entering = cell.symbol;
            }
        }
        if (entering == kNoSymbol)
            return true;

        // Leaving: the restricted row that reaches zero first as the entering symbol grows.
        std::int32_t leaving = -1;
        double bestRatio = 0.0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Symbol basic = rows_[i].basic;
            if (basic == kNoSymbol || !isRestricted(basic))
                continue;
            const double coefficient = rows_[i].row.coefficientFor(entering);
            if (coefficient >= -kEpsilon)
                continue;
            const double ratio = -rows_[i].row.constant / coefficient;
            if (leaving < 0 || ratio < bestRatio - kEpsilon ||
                (ratio <= bestRatio + kEpsilon && basic < rows_[leaving].basic)) {
                leaving = static_cast<std::int32_t>(i);
                bestRatio = ratio;
            }
        }
        // The objective is a weighted sum of non-negative errors, so it cannot be unbounded.
        if (leaving < 0)
            return false;
        pivot(leaving, entering);
    }
}

bool Solver::Impl::dualOptimize() {
    const auto objective = mainObjective();
    for (;;) {
        std::int32_t leaving = -1;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Symbol basic = rows_[i].basic;
            if (basic == kNoSymbol || !isPivotable(basic) || rows_[i].row.constant >= -kEpsilon)
                continue;
            if (leaving < 0 || basic < rows_[leaving].basic)
                leaving = static_cast<std::int32_t>(i);
        }
        if (leaving < 0)
            return true;

        // Entering: among symbols that raise the infeasible row, the one whose objective
        // coefficients, divided by its coefficient here, are lexicographically smallest; that keeps
        // the objective optimal.
        const Row& row = rows_[leaving].row;
        Symbol entering = kNoSymbol;
        for (const auto& cell : row.cells) {
            if (cell.coefficient <= kEpsilon || !isPivotable(cell.symbol))
                continue;
            ratio_.clear();
            for (const Row* level : objective)
                ratio_.push_back(level->coefficientFor(cell.symbol) / cell.coefficient);
            bool better = entering == kNoSymbol;
            if (!better) {
                int order = 0;
                for (std::size_t k = 0; k < ratio_.size() && order == 0; ++k) {
                    if (ratio_[k] < bestRatio_[k] - kEpsilon)
                        order = -1;
                    else if (ratio_[k] > bestRatio_[k] + kEpsilon)
                        order = 1;
                }
                better = order < 0 || (order == 0 && cell.symbol < entering);
            }
            if (better) {
                entering = cell.symbol;
                bestRatio_ = ratio_;
            }
        }
        if (entering == kNoSymbol)
            return false;
        pivot(leaving, entering);
    }
}

// ---- edit variables ----

Status Solver::Impl::addEditVariable(const Variable& variable, Strength strength) {
    if (edits_.contains(variable.id()))
        return Error::duplicateEditVariable;
    if (strength.isRequired())
        return Error::requiredEditStrength;
    Constraint constraint(Expression(variable) - variable.value(), Relation::equal, strength);
    const Status status = addConstraint(constraint);
    if (!status.isOk())
        return status;
    edits_.emplace(variable.id(), std::move(constraint));
    return {};
}

Status Solver::Impl::removeEditVariable(const Variable& variable) {
    auto it = edits_.find(variable.id());
    if (it == edits_.end())
        return Error::unknownEditVariable;
    const Constraint constraint = std::move(it->second);
    edits_.erase(it);
    return removeConstraint(constraint);
}

Status Solver::Impl::suggestValue(const Variable& variable, double value) {
    auto it = edits_.find(variable.id());
    if (it == edits_.end())
        return Error::unknownEditVariable;
    // The edit constraint is `variable - suggestion == 0`.
    return setConstant(it->second, -value);
}

// ---- results ----

void Solver::Impl::updateVariables() {
    for (const auto& [id, record] : externals_) {
        const std::int32_t index = symbols_[record.symbol].row;
        double value = index >= 0 ? rows_[index].row.constant : 0.0;
        if (nearZero(value))
            value = 0.0;
        Solver::publish(record.variable, value);
    }
}

void Solver::Impl::reset() {
    symbols_.assign(1, SymbolInfo{});
    rows_.clear();
    freeRows_.clear();
    levels_.clear();
    artificialObjective_ = nullptr;
    constraints_.clear();
    externals_.clear();
    edits_.clear();
    stats_ = Stats{};
}

// ---- Solver ----

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

Status Solver::addConstraint(const Constraint& constraint) {
    return impl_->addConstraint(constraint);
}

Status Solver::removeConstraint(const Constraint& constraint) {
    return impl_->removeConstraint(constraint);
}

bool Solver::hasConstraint(const Constraint& constraint) const {
    return impl_->hasConstraint(constraint);
}

Status Solver::setConstant(const Constraint& constraint, double constant) {
    return impl_->setConstant(constraint, constant);
}

Status Solver::addEditVariable(const Variable& variable, Strength strength) {
    return impl_->addEditVariable(variable, strength);
}

Status Solver::removeEditVariable(const Variable& variable) {
    return impl_->removeEditVariable(variable);
}

bool Solver::hasEditVariable(const Variable& variable) const {
    return impl_->hasEditVariable(variable);
}

Status Solver::suggestValue(const Variable& variable, double value) {
    return impl_->suggestValue(variable, value);
}

void Solver::updateVariables() {
    impl_->updateVariables();
}

void Solver::reset() {
    impl_->reset();
}

std::size_t Solver::constraintCount() const {
    return impl_->constraintCount();
}

Solver::Stats Solver::stats() const {
    return impl_->stats();
}

void Solver::publish(const Variable& variable, double value) {
    variable.setValue(value);
}

void Solver::storeConstant(const Constraint& constraint, double constant) {
    constraint.setConstant(constant);
}

}  // namespace ui::layout
