/*
 * Runs the compile passes in order: source checks, normalising, statement compilation and linking.
 * A failed check ends compiling under StopAtFirstFailure, and in any mode when some string does
 * not close.
 */
#include "script/compiler.h"

#include "script/code_linker.h"
#include "script/script_builder.h"
#include "script/source_checks.h"
#include "script/source_lexer.h"
#include "script/statement_compiler.h"

namespace qeli::script {

std::optional<CompiledScript> compileScriptSource(std::span<const uint8_t> source, CompilerReporter& reporter,
                                                  CheckMode mode) {
    const SourceText text(source);
    const bool passed = checkSource(text, reporter, mode);
    if (!passed && (mode == CheckMode::StopAtFirstFailure || !everyStringClosed(text))) return std::nullopt;
    const NormalisedSource normalised = normaliseSource(source);
    ScriptBuilder builder;
    if (!compileStatements(normalised, text, builder, reporter)) return std::nullopt;
    // Linking runs only on statements that compiled.
    linkCode(builder, text, reporter);
    return builder.finish();
}

}  // namespace qeli::script
